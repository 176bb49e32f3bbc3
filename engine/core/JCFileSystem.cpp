#include "engine/core/JCFileSystem.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "engine/core/JCErrorReport.h"
#include "engine/core/JCPackedFile.h"
#include "engine/core/JCResourceEntry.h"
#include "engine/core/JCStatus.h"
#include "engine/core/JCText.h"
#include "engine/platform/PlatformFiles.h"

namespace QOR {

namespace {

std::string WithSlashes(std::string path) {
  ReplaceAll(path, "\\", "/");
  return path;
}

struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Reads up to size bytes of the opened current entry into out, in pieces that
// minizip's unsigned count can hold; answers the bytes read, fewer when the
// entry ended early or a read failed.
uint64_t ReadCurrentEntryBytes(unzFile zip, uint8_t* out, uint64_t size) {
  uint64_t done = 0;
  while (done < size) {
    const uint64_t left = size - done;
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    const int got = unzReadCurrentFile(zip, out + done, chunk);
    if (got <= 0) break;
    done += static_cast<uint64_t>(got);
  }
  return done;
}

// Reads the current entry of an open archive whole through minizip, which also
// checks its checksum: 1, -1 when it cannot be opened, -109 when the bytes read
// differ from its size or its checksum.
int ReadZipEntry(unzFile zip, uint64_t size, std::unique_ptr<uint8_t[]>& out) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return kStatusFailed;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size + 1]);
  if (!buffer) {
    unzCloseCurrentFile(zip);
    return kStatusNotRunning;
  }
  const uint64_t done = ReadCurrentEntryBytes(zip, buffer.get(), size);
  // The checksum is verified once the whole entry was read.
  const int closed = unzCloseCurrentFile(zip);
  if (done != size || closed != UNZ_OK) return kStatusNotRunning;
  buffer[size] = 0;
  out = std::move(buffer);
  return kStatusOk;
}

// The traditional zip encryption (the one Info-ZIP's "zip -P" writes). The
// system's minizip is built without decryption, so encrypted entries are read
// raw and deciphered here.
class ZipCipher {
 public:
  explicit ZipCipher(const std::string& password) : table_(get_crc_table()) {
    for (const char c : password) Update(static_cast<uint8_t>(c));
  }
  uint8_t Decrypt(uint8_t c) {
    const uint32_t temp = (keys_[2] & 0xFFFF) | 2;
    const uint8_t plain = c ^ static_cast<uint8_t>(((temp * (temp ^ 1)) >> 8) & 0xFF);
    Update(plain);
    return plain;
  }

 private:
  uint32_t Crc(uint32_t crc, uint8_t b) const { return static_cast<uint32_t>(table_[(crc ^ b) & 0xFF]) ^ (crc >> 8); }
  void Update(uint8_t c) {
    keys_[0] = Crc(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = Crc(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
  }

  const z_crc_t* table_ = nullptr;
  uint32_t keys_[3] = {305419896u, 591751049u, 878082192u};
};

// Reads an encrypted entry with a password: 1, -1 when it cannot be opened or
// the password's check byte does not match, -109 when the data do not inflate
// to its size or their checksum differs.
int ReadEncryptedZipEntry(unzFile zip, const unz_file_info64& info, const std::string& password,
                          std::unique_ptr<uint8_t[]>& out) {
  constexpr uint64_t kCipherHeader = 12;
  const uint64_t size = info.uncompressed_size;
  const uint64_t stored = info.compressed_size;
  if (stored < kCipherHeader || stored > kLargestResourceSize) return kStatusFailed;
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return kStatusFailed;

  int method = 0;
  int level = 0;
  if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return kStatusFailed;
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[stored]);
  const uint64_t done = raw ? ReadCurrentEntryBytes(zip, raw.get(), stored) : 0;
  unzCloseCurrentFile(zip);
  if (!raw || done != stored) return kStatusNotRunning;

  ZipCipher cipher(password);
  for (uint64_t i = 0; i < stored; ++i) raw[i] = cipher.Decrypt(raw[i]);
  // The header's last byte repeats the checksum's high byte, or the time's when
  // sizes follow the data; a wrong password almost always shows here.
  const uint8_t check = (info.flag & 8) ? static_cast<uint8_t>((info.dosDate >> 8) & 0xFF)
                                        : static_cast<uint8_t>((info.crc >> 24) & 0xFF);
  if (raw[kCipherHeader - 1] != check) return kStatusFailed;

  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size + 1]);
  if (!buffer) return kStatusNotRunning;
  const uint8_t* data = raw.get() + kCipherHeader;
  const uint64_t dataSize = stored - kCipherHeader;
  if (info.compression_method == 0) {
    if (dataSize != size) return kStatusNotRunning;
    std::memcpy(buffer.get(), data, size);
  } else {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return kStatusNotRunning;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(dataSize);
    stream.next_out = buffer.get();
    stream.avail_out = static_cast<uInt>(size);
    const int inflated = inflate(&stream, Z_FINISH);
    const uint64_t produced = stream.total_out;
    inflateEnd(&stream);
    if (inflated != Z_STREAM_END || produced != size) return kStatusNotRunning;
  }
  if (crc32(0L, buffer.get(), static_cast<uInt>(size)) != info.crc) return kStatusNotRunning;
  buffer[size] = 0;
  out = std::move(buffer);
  return kStatusOk;
}

// Deflate codes a match of at most 258 bytes in no fewer than 2 bits, so one
// byte of deflated data gives back at most 1032 bytes.
constexpr uint64_t kMostDeflateExpansion = 1032;

// Whether the entry's stored bytes can give back the size it declares: they
// lie within the archive, a stored entry holds its bytes as they are, and a
// deflated one expands them at most kMostDeflateExpansion times. A size beyond
// that is a lie of the directory; nothing is allocated for it.
bool SizesFit(const unz_file_info64& info, uint64_t archiveSize) {
  if (info.compressed_size > archiveSize) return false;
  const uint64_t most = info.compression_method == 0 ? info.compressed_size
                                                     : info.compressed_size * kMostDeflateExpansion;
  return info.uncompressed_size <= most;
}

int LoadFromArchive(const std::string& archivePath, JCResourceEntry& entry) {
  if (entry.name.empty()) return kStatusFailed;
  std::error_code error;
  const uint64_t archiveSize = std::filesystem::file_size(archivePath, error);
  if (error) return kStatusFailed;
  ZipHandle zip(unzOpen64(archivePath.c_str()));
  if (!zip) return kStatusFailed;
  if (unzLocateFile(zip.get(), entry.name.c_str(), 1) != UNZ_OK) return kStatusFailed;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return kStatusFailed;
  if (info.uncompressed_size > kLargestResourceSize) return kStatusFailed;
  // Reading it would come up short, as a damaged entry does.
  if (!SizesFit(info, archiveSize)) return kStatusNotRunning;

  // The entry's password first (only an encrypted entry can use one), then none.
  std::unique_ptr<uint8_t[]> bytes;
  int result = kStatusFailed;
  const bool encrypted = (info.flag & 1) != 0;
  if (encrypted && !entry.password.empty()) result = ReadEncryptedZipEntry(zip.get(), info, entry.password, bytes);
  if (result != kStatusOk) result = ReadZipEntry(zip.get(), info.uncompressed_size, bytes);
  if (result != kStatusOk) return result;

  entry.bytes = std::move(bytes);
  entry.size = static_cast<uint32_t>(info.uncompressed_size);
  entry.kind = kResourceFile;
  return kStatusOk;
}

int LoadFromFolder(const std::string& filePath, JCResourceEntry& entry) {
  JCPackedFile file;
  if (!file.Open(filePath)) return kStatusNoCallback;
  const uint32_t size = file.GetSize();
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t{size} + 1]);
  if (!buffer || !file.ReadAll(buffer.get())) {
    file.Close();
    return kStatusNotRunning;
  }
  buffer[size] = 0;
  file.Close();
  // The zero after the data is not counted, as for an archive entry, so a file
  // reads the same from a folder and from an archive.
  entry.bytes = std::move(buffer);
  entry.size = size;
  entry.kind = kResourceFile;
  return kStatusOk;
}

}  // namespace

JCFileSystem& JCFileSystem::Instance() {
  static JCFileSystem instance = [] {
    JCFileSystem fileSystem;
    fileSystem.Init();
    return fileSystem;
  }();
  return instance;
}

void JCFileSystem::Init() { Init(GetCurrentFolder()); }

void JCFileSystem::Init(const std::string& workingFolder) {
  const std::string working = WithSlashes(workingFolder);
  baseFolder_ = working + "/";
  resourcesFolder_ = working + "/Resources/";

  if (GetPathKind(resourcesFolder_) == kPathMissing) {
    if (!CreateFolderPath(resourcesFolder_)) LastError = "Cant create \"Resources\"directory";
    ErrorCallback.Invoke(0);
  }
  PlatformFiles::SetCurrentFolder(resourcesFolder_);
  currentFolder_ = resourcesFolder_;
}

bool JCFileSystem::CreateFolderPath(const std::string& path, PlatformFiles::Fault* fault) {
  if (fault) *fault = PlatformFiles::kFaultNone;
  if (GetPathKind(path) == kPathFolder) return true;
  const std::string normal = WithSlashes(path);
  std::string prefix;
  PlatformFiles::Fault why = PlatformFiles::kFaultNoFolder;
  for (const std::string& piece : Split(normal, '/', false)) {
    prefix += piece;
    if (prefix == "/" || GetPathKind(prefix) == kPathFolder) continue;
    if (!PlatformFiles::MakeFolder(prefix, &why)) break;
  }
  if (GetPathKind(normal) == kPathFolder) return true;
  if (fault) *fault = why == PlatformFiles::kFaultNone ? PlatformFiles::kFaultNoFolder : why;
  return false;
}

void JCFileSystem::ListZipEntries(const std::string& archivePath, std::vector<std::string>& names) {
  if (SniffFileSignature(archivePath) != 1) return;
  ZipHandle zip(unzOpen64(archivePath.c_str()));
  if (!zip) return;
  std::vector<std::string> found;
  for (int at = unzGoToFirstFile(zip.get()); at == UNZ_OK; at = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK) {
      break;
    }
    found.push_back(std::move(name));
  }
  names.insert(names.end(), found.begin(), found.end());
}

void JCFileSystem::ListFolder(const std::string& folder, const std::string& extension, int mode,
                              std::vector<std::string>& names) {
  PlatformFiles::ListFolder(folder, "*." + extension, mode, names);
}

int JCFileSystem::LoadResource(JCResourceEntry& entry) const {
  const std::string path = resourcesFolder_ + entry.path;
  switch (GetPathKind(path)) {
    case kPathFile:
      return LoadFromArchive(path, entry);
    case kPathFolder:
      return LoadFromFolder(path + "/" + entry.name, entry);
    default:
      return kStatusFailed;
  }
}

std::string GetCurrentFolder() { return PlatformFiles::GetCurrentFolder(); }

std::string GetAppDataFolder() { return PlatformFiles::GetAppDataFolder(); }

int GetPathKind(const std::string& path) { return PlatformFiles::GetKind(path); }

bool WriteFileReplacing(const std::string& path, const std::string& bytes, FileFault* fault) {
  return PlatformFiles::WriteFileReplacing(path, bytes.data(), bytes.size(), fault);
}

std::string ResolveLinks(const std::string& path, FileFault* fault) { return PlatformFiles::ResolveLinks(path, fault); }

bool ReadRegularFile(const std::string& path, std::string& bytes, FileFault* fault) {
  return PlatformFiles::ReadRegularFile(path, bytes, fault);
}

bool MoveFileNoReplace(const std::string& from, const std::string& to) {
  return PlatformFiles::MoveFileNoReplace(from, to);
}

std::string MoveAsideUnreadable(const std::string& path) {
  constexpr int kMostCopies = 10000;
  for (int n = 1; n < kMostCopies; ++n) {
    const std::string aside = path + ".unreadable-" + std::to_string(n);
    if (GetPathKind(aside) != kPathMissing) continue;
    if (MoveFileNoReplace(path, aside)) return aside;
  }
  return {};
}

int SniffFileSignature(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  unsigned char head[3] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return (got == 3 && head[0] == 'P' && head[1] == 'K' && head[2] == 3) ? 1 : 0;
}

}  // namespace QOR
