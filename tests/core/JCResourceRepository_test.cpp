#include "engine/core/JCResourceRepository.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/JCErrorReport.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JIResourceMedia.h"
#include "tests/core/ResourceFixture.h"

namespace {

using namespace QOR;
using qor_test::ResourceFolder;

constexpr const char* kPassword = "TarniskCardsSecret";

// Holds a decode until the test lets it go, so that the test can act while a
// decode runs. A decode is let go anyway after a long while, so that a
// repository that waits for it cannot hang the test; that is noted as a failure.
class DecodeGate {
 public:
  // On the decoding thread: false when the test never let it go.
  bool Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++entered_;
    changed_.notify_all();
    const bool opened = changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    if (!opened) timedOut_ = true;
    return opened;
  }
  void WaitUntilEntered(int count = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool TimedOut() {
    std::lock_guard<std::mutex> lock(mutex_);
    return timedOut_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool open_ = false;
  bool timedOut_ = false;
};

// A texture store that keeps the bytes it was given; "BROKEN" images fail and
// "SLOW" images wait at the gate. Textures stay alive until released.
class FakeTextureStore : public JITextureStore {
 public:
  struct Texture {
    std::string bytes;
  };
  JCTexture* LoadTextureMemory(const uint8_t* bytes, uint32_t size, const char* name) override {
    std::string content(reinterpret_cast<const char*>(bytes), size);
    if (gate && content.rfind("SLOW", 0) == 0) gate->Pass();  // a long decode, without the store's lock
    std::lock_guard<std::mutex> lock(mutex);
    ++loads;
    lastName = name;
    if (content.rfind("BROKEN", 0) == 0) return nullptr;
    textures.push_back(std::make_unique<Texture>(Texture{content}));
    ++live;
    return reinterpret_cast<JCTexture*>(textures.back().get());
  }
  int ReleaseTexture(JCTexture* texture) override {
    std::lock_guard<std::mutex> lock(mutex);
    ++releases;
    if (texture) --live;
    return texture ? 1 : -1;
  }
  JCTexture* GetDefaultTexture() override { return reinterpret_cast<JCTexture*>(&defaultTexture); }
  static const Texture& Of(JCTexture* texture) { return *reinterpret_cast<const Texture*>(texture); }

  std::mutex mutex;
  DecodeGate* gate = nullptr;
  Texture defaultTexture{"default"};
  std::vector<std::unique_ptr<Texture>> textures;
  std::string lastName;
  int loads = 0;
  int releases = 0;
  int live = 0;  // made and not yet released
};

// A sound loader that reads its bytes again when the sound is removed, so a
// sound that outlived its bytes shows up under AddressSanitizer.
class FakeSoundLoader : public JISoundLoader {
 public:
  struct Sound {
    const uint8_t* bytes;
    uint32_t size;
    int bufferCount;
    bool streamed;
  };
  JCSound* CreateSound(const uint8_t* bytes, uint32_t size, int bufferCount, bool streamed) override {
    const std::string content(reinterpret_cast<const char*>(bytes), size);
    if (gate && content.rfind("SLOW", 0) == 0) gate->Pass();
    std::lock_guard<std::mutex> lock(mutex);
    sounds.push_back(std::make_unique<Sound>(Sound{bytes, size, bufferCount, streamed}));
    return reinterpret_cast<JCSound*>(sounds.back().get());
  }
  int RemoveSound(JCSound* sound) override {
    std::lock_guard<std::mutex> lock(mutex);
    const auto* s = reinterpret_cast<const Sound*>(sound);
    removedContent.assign(reinterpret_cast<const char*>(s->bytes), s->size);
    ++removals;
    return 1;
  }
  std::mutex mutex;
  DecodeGate* gate = nullptr;
  std::vector<std::unique_ptr<Sound>> sounds;
  std::string removedContent;
  int removals = 0;
};

class JCResourceRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTextureStore(&store_);
    InstallSoundLoader(&sounds_);
    repository_ = std::make_unique<JCResourceRepository>();
    repository_->SetArchivePassword(kPassword);
    ASSERT_EQ(repository_->AddRepository(""), kStatusOk);
    ASSERT_EQ(repository_->AddRepository("data/share/font"), kStatusOk);
  }
  void TearDown() override {
    repository_.reset();
    InstallTextureStore(nullptr);
    InstallSoundLoader(nullptr);
  }

  ResourceFolder folder_;
  FakeTextureStore store_;
  FakeSoundLoader sounds_;
  std::unique_ptr<JCResourceRepository> repository_;
};

TEST_F(JCResourceRepositoryTest, XmlUseCountsAndReleaseUnused) {
  JCResourceRepository& repo = *repository_;
  pugi::xml_document* first = repo.AcquireXml("data/share/font fonts.xml");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->child("fonts").child("font").attribute("name").value(), "big");
  EXPECT_EQ(repo.AcquireXml("data/share/font fonts.xml"), first);
  JCResourceEntry* entry = repo.FindEntry("data/share/font fonts.xml");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->useCount, 2);
  EXPECT_EQ(entry->kind, kResourceXml);

  EXPECT_FALSE(repo.ReleaseByData(first));
  EXPECT_EQ(repo.ReleaseUnused(), 0);  // still used
  EXPECT_TRUE(repo.ReleaseByData(first));
  EXPECT_EQ(repo.ReleaseUnused(), 1);
  EXPECT_FALSE(entry->loaded);
  EXPECT_FALSE(entry->document);
  EXPECT_EQ(entry->kind, kResourceNone);

  // The third acquisition reads the file again: a change on disk shows.
  folder_.Write("data/share/font/fonts.xml", "<fonts><font name=\"small\"/></fonts>");
  pugi::xml_document* third = repo.AcquireXml("data/share/font fonts.xml");
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(third->child("fonts").child("font").attribute("name").value(), "small");
  EXPECT_EQ(entry->useCount, 1);
}

// A window or configuration document with one damaged byte that the XML
// reader would still take (not UTF-8, a control character) is no document:
// the guard of its reader then names the file instead of the game building
// something the file does not hold.
TEST_F(JCResourceRepositoryTest, XmlWithBytesThatAreNoXmlIsRefused) {
  JCResourceRepository& repo = *repository_;
  const struct {
    const char* text;
    bool loads;
  } cases[] = {
      {"<window _name=\"window_background\"><FILE>bg.png</FILE></window>", true},
      {"\xef\xbb\xbf<window _name=\"caf\xc3\xa9 \xe6\x97\xa5\"/>", true},  // BOM and UTF-8 text
      {"<window _name=\"window_backgr\xefund\"/>", false},                       // a flipped high bit
      {"<window _name=\"window_background\"><FILE>bg\x0e.png</FILE></window>", false},
      {"<window/><!-- \x80 -->", false},
  };
  for (const auto& c : cases) {
    folder_.Write("data/share/font/fonts.xml", c.text);
    pugi::xml_document* document = repo.AcquireXml("data/share/font fonts.xml");
    EXPECT_EQ(document != nullptr, c.loads) << c.text;
    if (document) repo.ReleaseByData(document);
    repo.ReleaseUnused();
  }
}

TEST_F(JCResourceRepositoryTest, KeysOfOneTwoAndThreePieces) {
  JCResourceRepository& repo = *repository_;
  struct Case {
    const char* key;
    const char* name;  // null: nothing found
    const char* path;
  };
  const Case cases[] = {
      {"main.txt", "main.txt", ""},
      {"data/share/font fonts.xml", "fonts.xml", "data/share/font"},
      {"two words.txt", "two words.txt", ""},  // no group "two": the main entry of the whole key
      {"data/share/font nothere.xml", nullptr, nullptr},
      {"data/share/font fonts.xml extra", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"nothere.txt", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const JCResourceEntry* entry = repo.FindEntry(c.key);
    if (!c.name) {
      EXPECT_EQ(entry, nullptr) << c.key;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->path, c.path);
  }
  EXPECT_EQ(repo.FindGroup("data/share/font")->password, kPassword);
  EXPECT_EQ(repo.FindEntry("data/share/font fonts.xml")->password, kPassword);
}

TEST_F(JCResourceRepositoryTest, AddingGroups) {
  JCResourceRepository& repo = *repository_;
  EXPECT_EQ(repo.AddRepository("data/share/font"), kStatusReset);  // unchanged
  EXPECT_EQ(repo.AddRepository(nullptr), kStatusFailed);
  EXPECT_EQ(repo.AddGroup("no/such/folder"), kStatusFailed);
  std::filesystem::create_directories(folder_.Path("empty"));
  EXPECT_EQ(repo.AddGroup("empty"), kStatusFailed);
  EXPECT_EQ(repo.FindGroup("empty"), nullptr);

  folder_.Write("data/share/font/added.xml", "<added/>");
  EXPECT_EQ(repo.AddGroup("data/share/font"), kStatusOk);
  EXPECT_NE(repo.FindEntry("data/share/font added.xml"), nullptr);
  EXPECT_EQ(repo.AddGroup("data/share/font"), kStatusReset);
}

// Extending a group used to replace every listed entry, deleting documents that
// were loaded and in use.
TEST_F(JCResourceRepositoryTest, AddGroupKeepsLoadedEntries) {
  JCResourceRepository& repo = *repository_;
  pugi::xml_document* document = repo.AcquireXml("data/share/font fonts.xml");
  ASSERT_NE(document, nullptr);
  JCResourceEntry* before = repo.FindEntry("data/share/font fonts.xml");
  folder_.Write("data/share/font/added.xml", "<added/>");
  ASSERT_EQ(repo.AddGroup("data/share/font"), kStatusOk);
  EXPECT_EQ(repo.FindEntry("data/share/font fonts.xml"), before);
  EXPECT_TRUE(before->loaded);
  EXPECT_EQ(before->useCount, 1);
  EXPECT_EQ(repo.AcquireXml("data/share/font fonts.xml"), document);
}

TEST_F(JCResourceRepositoryTest, ArchivesWithAndWithoutPassword) {
  JCResourceRepository& repo = *repository_;
  ASSERT_EQ(repo.AddGroup("archives/cards.zip"), kStatusOk);
  EXPECT_EQ(repo.FindGroup("archives/cards.zip")->entries.size(), 5u);
  EXPECT_EQ(repo.AddGroup("archives/cards.zip"), kStatusReset);

  uint32_t size = 0;
  const uint8_t* secret = repo.AcquireRaw("archives/cards.zip secret.txt", &size);
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(secret), size), "the secret text\n");
  pugi::xml_document* inner = repo.AcquireXml("archives/cards.zip sub/inner.xml");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->child("inner").attribute("value").as_int(), 7);

  // A repository without the password still reads the plain entries.
  JCResourceRepository plain;
  ASSERT_EQ(plain.AddGroup("archives/cards.zip"), kStatusOk);
  EXPECT_EQ(plain.FindEntry("archives/cards.zip readme.txt")->password, "");
  EXPECT_NE(plain.AcquireRaw("archives/cards.zip readme.txt"), nullptr);
  LastError.clear();
  EXPECT_EQ(plain.AcquireRaw("archives/cards.zip secret.txt"), nullptr);
  EXPECT_EQ(LastError, "Cant load res ");
}

TEST_F(JCResourceRepositoryTest, SameFileFromFolderAndArchive) {
  JCResourceRepository& repo = *repository_;
  ASSERT_EQ(repo.AddGroup("archives/cards.zip"), kStatusOk);
  ASSERT_EQ(repo.AddGroup("data/share/plist"), kStatusOk);
  uint32_t folderSize = 0, archiveSize = 0;
  const uint8_t* a = repo.AcquireRaw("data/share/plist settings.plist", &folderSize);
  const uint8_t* b = repo.AcquireRaw("archives/cards.zip settings.plist", &archiveSize);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(folderSize, archiveSize);
  EXPECT_EQ(std::memcmp(a, b, folderSize), 0);
  EXPECT_EQ(std::memcmp(a, "bplist00", 8), 0);
}

TEST_F(JCResourceRepositoryTest, BadArchivesAndPackedFilesFailClearly) {
  JCResourceRepository& repo = *repository_;
  EXPECT_EQ(repo.AddGroup("archives/truncated.zip"), kStatusFailed);
  EXPECT_EQ(repo.AddGroup("archives/fake.zip"), kStatusFailed);
  ASSERT_EQ(repo.AddGroup("archives/corrupt.zip"), kStatusOk);  // its directory is whole
  ASSERT_EQ(repo.AddGroup("archives/otherpass.zip"), kStatusOk);
  ASSERT_EQ(repo.AddGroup("data/packed"), kStatusOk);
  for (const char* key : {"archives/corrupt.zip readme.txt", "archives/otherpass.zip other.txt",
                          "data/packed short.qor", "data/packed corrupt.qor", "data/packed huge.qor",
                          "data/packed wrongsize.qor"}) {
    LastError.clear();
    EXPECT_EQ(repo.AcquireRaw(key), nullptr) << key;
    EXPECT_EQ(LastError, "Cant load res ") << key;
    EXPECT_EQ(repo.AcquireXml(key), nullptr) << key;
    EXPECT_FALSE(repo.FindEntry(key)->loaded) << key;
  }
  EXPECT_EQ(repo.AcquireXml("data/share/font broken.xml"), nullptr);
  EXPECT_FALSE(repo.FindEntry("data/share/font broken.xml")->loaded);
  uint32_t size = 0;
  const uint8_t* packed = repo.AcquireRaw("data/packed hello.qor", &size);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(size, 6400u);
}

TEST_F(JCResourceRepositoryTest, TexturesAndTheDefaultTexture) {
  JCResourceRepository& repo = *repository_;
  ASSERT_EQ(repo.AddGroup("data/media"), kStatusOk);
  JCTexture* fallback = store_.GetDefaultTexture();
  EXPECT_EQ(repo.AcquireTexture("data/media nothere.png"), fallback);
  EXPECT_EQ(repo.AcquireTexture("nothere.png"), fallback);
  EXPECT_FALSE(repo.ReleaseTexture(fallback));  // changes nothing
  EXPECT_EQ(store_.loads, 0);

  JCTexture* card = repo.AcquireTexture("data/media card.png");
  ASSERT_NE(card, fallback);
  EXPECT_EQ(FakeTextureStore::Of(card).bytes, "IMAGE card");
  EXPECT_EQ(store_.lastName, "unnamed");
  EXPECT_EQ(repo.AcquireTexture("data/media card.png"), card);
  EXPECT_EQ(store_.loads, 1);
  JCResourceEntry* entry = repo.FindEntry("data/media card.png");
  EXPECT_FALSE(entry->bytes);  // the bytes went once the texture was made
  EXPECT_FALSE(repo.ReleaseTexture(card));
  EXPECT_TRUE(repo.ReleaseTexture(card));
  EXPECT_EQ(store_.releases, 0);  // releasing only counts
  EXPECT_EQ(repo.ReleaseUnused(), 1);
  EXPECT_EQ(store_.releases, 1);

  EXPECT_EQ(repo.AcquireTexture("data/media broken.png"), fallback);
  EXPECT_FALSE(repo.FindEntry("data/media broken.png")->loaded);
}

TEST_F(JCResourceRepositoryTest, SoundsKeepTheirBytesUntilRemoved) {
  JCResourceRepository& repo = *repository_;
  ASSERT_EQ(repo.AddGroup("data/media"), kStatusOk);
  JCSound* sound = repo.AcquireSound("data/media beep.ogg", true, 2);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sounds_.sounds.back()->bufferCount, 2);
  EXPECT_TRUE(sounds_.sounds.back()->streamed);
  EXPECT_EQ(repo.AcquireSound("data/media beep.ogg", true, 2), sound);
  EXPECT_EQ(repo.AcquireSound("data/media nothere.ogg", false, 2), nullptr);
  repo.ReleaseByKey("data/media beep.ogg");
  EXPECT_TRUE(repo.ReleaseByData(sound));
  EXPECT_EQ(repo.ReleaseUnused(), 1);
  EXPECT_EQ(sounds_.removals, 1);
  EXPECT_EQ(sounds_.removedContent, "SOUND beep");  // read while the bytes were still there
}

// At shutdown the renderer and the sound system go before the repository; the
// repository must not call into them afterwards.
TEST_F(JCResourceRepositoryTest, ShutdownDoesNotCallGoneMedia) {
  auto store = std::make_unique<FakeTextureStore>();
  auto loader = std::make_unique<FakeSoundLoader>();
  InstallTextureStore(store.get());
  InstallSoundLoader(loader.get());
  ASSERT_EQ(repository_->AddGroup("data/media"), kStatusOk);
  ASSERT_NE(repository_->AcquireTexture("data/media card.png"), store->GetDefaultTexture());
  ASSERT_NE(repository_->AcquireSound("data/media beep.ogg", false, 2), nullptr);

  InstallTextureStore(nullptr);  // the media layer leaves...
  InstallSoundLoader(nullptr);
  store.reset();  // ...and is gone: any call now would be a use after free
  loader.reset();
  EXPECT_EQ(repository_->AcquireTexture("data/media card.png"), nullptr);
  EXPECT_EQ(repository_->ReleaseUnused(), 0);
  repository_.reset();
  EXPECT_EQ(store_.releases, 0);
}

TEST_F(JCResourceRepositoryTest, OneKindPerEntry) {
  JCResourceRepository& repo = *repository_;
  const uint8_t* raw = repo.AcquireRaw("top.xml");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(repo.AcquireXml("top.xml"), nullptr);  // raw bytes in use are not re-read as XML
  EXPECT_EQ(repo.FindEntry("top.xml")->GetData(), raw);
  EXPECT_TRUE(repo.ReleaseByData(raw));
  EXPECT_NE(repo.AcquireXml("top.xml"), nullptr);  // unused: loaded again as the asked kind
}

TEST_F(JCResourceRepositoryTest, RemovingGroupsAndMainEntries) {
  JCResourceRepository& repo = *repository_;
  pugi::xml_document* document = repo.AcquireXml("data/share/font fonts.xml");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(repo.RemoveRepository("data/share/font"), kStatusOk);
  EXPECT_NE(repo.FindGroup("data/share/font"), nullptr);  // in use: stays for now
  repo.ReleaseUnused();
  EXPECT_NE(repo.FindGroup("data/share/font"), nullptr);
  repo.ReleaseByData(document);
  repo.ReleaseUnused();
  EXPECT_EQ(repo.FindGroup("data/share/font"), nullptr);

  const uint8_t* main = repo.AcquireRaw("main.txt");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(repo.RemoveRepository(""), kStatusOk);
  EXPECT_EQ(repo.FindMainEntry("top.xml"), nullptr);
  EXPECT_NE(repo.FindMainEntry("main.txt"), nullptr);
  repo.ReleaseByKey("main.txt");
  repo.ReleaseUnused();
  EXPECT_EQ(repo.FindMainEntry("main.txt"), nullptr);
  EXPECT_EQ(repo.RemoveRepository(nullptr), kStatusOk);
}

// A group removed while in use and then added again unchanged answered -110 but
// stayed on its way out, so it vanished at the next ReleaseUnused.
TEST_F(JCResourceRepositoryTest, ReAddedGroupStaysAfterRemoval) {
  JCResourceRepository& repo = *repository_;
  pugi::xml_document* document = repo.AcquireXml("data/share/font fonts.xml");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(repo.RemoveRepository("data/share/font"), kStatusOk);
  EXPECT_EQ(repo.AddRepository("data/share/font"), kStatusReset);  // unchanged
  EXPECT_TRUE(repo.ReleaseByData(document));
  EXPECT_EQ(repo.ReleaseUnused(), 1);
  ASSERT_NE(repo.FindGroup("data/share/font"), nullptr);
  EXPECT_NE(repo.FindEntry("data/share/font fonts.xml"), nullptr);
  EXPECT_NE(repo.FindEntry("data/share/font broken.xml"), nullptr);
}

TEST_F(JCResourceRepositoryTest, MainRepositoryEmptyIsReported) {
  std::filesystem::remove(folder_.Path("main.txt"));
  std::filesystem::remove(folder_.Path("top.xml"));
  std::filesystem::remove(folder_.Path("two words.txt"));
  JCResourceRepository empty;
  LastError.clear();
  EXPECT_EQ(empty.AddMainRepository(), kStatusOk);
  EXPECT_EQ(LastError, "Main repository is empty");
}

// The loader thread and the main thread use the repository at once.
TEST_F(JCResourceRepositoryTest, TwoThreadsAtOnce) {
  JCResourceRepository& repo = *repository_;
  ASSERT_EQ(repo.AddGroup("data/media"), kStatusOk);
  const auto work = [&repo](const char* key) {
    for (int i = 0; i < 300; ++i) {
      pugi::xml_document* document = repo.AcquireXml(key);
      ASSERT_NE(document, nullptr);
      JCTexture* texture = repo.AcquireTexture("data/media card.png");
      repo.ReleaseTexture(texture);
      repo.ReleaseByData(document);
      if (i % 50 == 0) repo.ReleaseUnused();
    }
  };
  std::thread loader(work, "data/share/font fonts.xml");
  work("top.xml");
  loader.join();
  EXPECT_EQ(repo.FindEntry("data/share/font fonts.xml")->useCount, 0);
  EXPECT_EQ(repo.FindEntry("top.xml")->useCount, 0);
  EXPECT_EQ(repo.FindEntry("data/media card.png")->useCount, 0);
}

// Regression: the repository held its lock across file reads, inflation and
// image and sound decoding, so the main thread waited behind the loader
// thread's whole decode of a large image. Now the main thread acquires other
// entries, of every kind and loading them as well, while the decode runs.
TEST_F(JCResourceRepositoryTest, TheMainThreadAcquiresWhileAnotherThreadDecodes) {
  JCResourceRepository& repo = *repository_;
  folder_.Write("data/media/slow.png", "SLOW a large image");
  ASSERT_EQ(repo.AddGroup("data/media"), kStatusOk);
  ASSERT_EQ(repo.AddGroup("archives/cards.zip"), kStatusOk);
  DecodeGate gate;
  store_.gate = &gate;
  JCTexture* slow = nullptr;
  std::thread loader([&] { slow = repo.AcquireTexture("data/media slow.png"); });
  gate.WaitUntilEntered();

  pugi::xml_document* document = repo.AcquireXml("data/share/font fonts.xml");
  const uint8_t* raw = repo.AcquireRaw("main.txt");
  const uint8_t* inflated = repo.AcquireRaw("archives/cards.zip readme.txt");
  JCTexture* card = repo.AcquireTexture("data/media card.png");
  JCSound* sound = repo.AcquireSound("data/media beep.ogg", false, 2);
  EXPECT_EQ(repo.AcquireXml("data/share/font fonts.xml"), document);
  const bool mainWasFirst = !gate.TimedOut();
  gate.Open();
  loader.join();

  EXPECT_TRUE(mainWasFirst) << "the main thread waited for the other thread's decode";
  EXPECT_NE(document, nullptr);
  EXPECT_NE(raw, nullptr);
  EXPECT_NE(inflated, nullptr);
  ASSERT_NE(card, store_.GetDefaultTexture());
  EXPECT_EQ(FakeTextureStore::Of(card).bytes, "IMAGE card");
  EXPECT_NE(sound, nullptr);
  ASSERT_NE(slow, store_.GetDefaultTexture());
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(FakeTextureStore::Of(slow).bytes, "SLOW a large image");
  EXPECT_EQ(repo.FindEntry("data/media slow.png")->useCount, 1);
  EXPECT_EQ(repo.FindEntry("data/share/font fonts.xml")->useCount, 2);
  EXPECT_EQ(store_.loads, 2);
}

// While one thread decodes an entry, another releases, unloads and removes
// everything: the entry being decoded is neither freed nor deleted, the decode
// lands in it, and it goes the ordinary way once its user lets it go.
TEST_F(JCResourceRepositoryTest, ReleasingWhileAnEntryDecodes) {
  struct Case {
    const char* what;
    const char* key;
    const char* file;
    const char* group;  // "" for the main entries
    bool sound;
  };
  const Case cases[] = {
      {"texture of a group", "data/media slow.png", "data/media/slow.png", "data/media", false},
      {"sound of a group", "data/media slow.ogg", "data/media/slow.ogg", "data/media", true},
      {"texture of the main entries", "slow.png", "slow.png", "", false},
      {"sound of the main entries", "slow.ogg", "slow.ogg", "", true},
  };
  for (const Case& c : cases) {
    folder_.Write(c.file, "SLOW " + std::string(c.what));
    JCResourceRepository repo;
    ASSERT_EQ(repo.AddRepository(""), kStatusOk);
    ASSERT_EQ(repo.AddRepository("data/media"), kStatusOk);
    const int liveBefore = store_.live;
    const int removalsBefore = sounds_.removals;
    DecodeGate gate;
    store_.gate = &gate;
    sounds_.gate = &gate;
    const void* made = nullptr;
    std::thread loader([&] {
      if (c.sound) {
        made = repo.AcquireSound(c.key, false, 2);
      } else {
        made = repo.AcquireTexture(c.key);
      }
    });
    gate.WaitUntilEntered();

    JCResourceEntry* entry = repo.FindEntry(c.key);
    ASSERT_NE(entry, nullptr) << c.what;
    EXPECT_TRUE(entry->loading) << c.what;
    repo.ReleaseByKey(c.key);
    EXPECT_EQ(repo.ReleaseUnused(), 0) << c.what;
    EXPECT_EQ(repo.RemoveRepository(c.group), kStatusOk) << c.what;
    EXPECT_EQ(repo.ReleaseUnused(), 0) << c.what;
    EXPECT_EQ(repo.FindEntry(c.key), entry) << c.what;  // still there
    const bool mainWasFirst = !gate.TimedOut();
    gate.Open();
    loader.join();
    store_.gate = nullptr;
    sounds_.gate = nullptr;

    EXPECT_TRUE(mainWasFirst) << c.what << ": the main thread waited for the decode";
    ASSERT_NE(made, nullptr) << c.what;
    EXPECT_NE(made, store_.GetDefaultTexture()) << c.what;
    EXPECT_EQ(entry->GetData(), made) << c.what;
    EXPECT_TRUE(entry->loaded) << c.what;
    EXPECT_FALSE(entry->loading) << c.what;
    EXPECT_EQ(entry->useCount, 1) << c.what;
    EXPECT_TRUE(entry->marked) << c.what;  // removed meanwhile: goes once unused

    EXPECT_TRUE(repo.ReleaseByData(made)) << c.what;
    EXPECT_EQ(repo.ReleaseUnused(), 1) << c.what;
    EXPECT_EQ(repo.FindEntry(c.key), nullptr) << c.what;
    if (*c.group) {
      EXPECT_EQ(repo.FindGroup(c.group), nullptr) << c.what;
    }
    EXPECT_EQ(store_.live, liveBefore) << c.what;
    if (c.sound) {
      EXPECT_EQ(sounds_.removals, removalsBefore + 1) << c.what;
      EXPECT_EQ(sounds_.removedContent, "SLOW " + std::string(c.what));  // its bytes lived as long as it
    }
  }
}

// Threads that acquire one entry at once share one decode: one texture is
// made, every thread gets it, and the use count counts them all.
TEST_F(JCResourceRepositoryTest, OneEntryAcquiredAtOnceIsDecodedOnce) {
  JCResourceRepository& repo = *repository_;
  folder_.Write("data/media/slow.png", "SLOW shared");
  ASSERT_EQ(repo.AddGroup("data/media"), kStatusOk);
  DecodeGate gate;
  store_.gate = &gate;
  constexpr int kThreads = 8;
  std::atomic<int> asking{0};
  std::vector<JCTexture*> got(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ++asking;
      got[i] = repo.AcquireTexture("data/media slow.png");
    });
  }
  gate.WaitUntilEntered();
  while (asking.load() < kThreads) std::this_thread::yield();
  gate.Open();
  for (std::thread& thread : threads) thread.join();

  EXPECT_FALSE(gate.TimedOut());
  EXPECT_EQ(store_.loads, 1);
  EXPECT_EQ(store_.live, 1);
  ASSERT_NE(got[0], store_.GetDefaultTexture());
  for (JCTexture* texture : got) EXPECT_EQ(texture, got[0]);
  JCResourceEntry* entry = repo.FindEntry("data/media slow.png");
  EXPECT_EQ(entry->useCount, kThreads);
  for (int i = 1; i < kThreads; ++i) EXPECT_FALSE(repo.ReleaseTexture(got[0]));
  EXPECT_TRUE(repo.ReleaseTexture(got[0]));
  EXPECT_EQ(repo.ReleaseUnused(), 1);
  EXPECT_EQ(store_.live, 0);
}

}  // namespace
