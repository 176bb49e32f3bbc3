#include "engine/core/JCFileSystem.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/JCCallback.h"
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

// Reads the current entry of an open archive whole, or fails: 1, -1 when it
// cannot be opened (with that password, or null for none), -109 when the bytes
// read differ from its size or its checksum.
int ReadZipEntry(unzFile zip, uint64_t size, const char* password, std::unique_ptr<uint8_t[]>& out) {
  if (unzOpenCurrentFilePassword(zip, password) != UNZ_OK) return kStatusFailed;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size + 1]);
  if (!buffer) {
    unzCloseCurrentFile(zip);
    return kStatusNotRunning;
  }
  uint64_t done = 0;
  bool failed = false;
  while (done < size) {
    const uint64_t left = size - done;
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    const int got = unzReadCurrentFile(zip, buffer.get() + done, chunk);
    if (got <= 0) {
      failed = true;
      break;
    }
    done += static_cast<uint64_t>(got);
  }
  // The checksum is verified when the whole entry was read: a wrong password or
  // damaged data shows here if decompression did not already fail.
  const int closed = unzCloseCurrentFile(zip);
  if (failed || done != size || closed != UNZ_OK) return kStatusNotRunning;
  buffer[size] = 0;
  out = std::move(buffer);
  return kStatusOk;
}

int LoadFromArchive(const std::string& archivePath, JCResourceEntry& entry) {
  if (entry.name.empty()) return kStatusFailed;
  ZipHandle zip(unzOpen64(archivePath.c_str()));
  if (!zip) return kStatusFailed;
  if (unzLocateFile(zip.get(), entry.name.c_str(), 1) != UNZ_OK) return kStatusFailed;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return kStatusFailed;
  if (info.uncompressed_size > kLargestResourceSize) return kStatusFailed;

  std::unique_ptr<uint8_t[]> bytes;
  int result = kStatusFailed;
  if (!entry.password.empty()) result = ReadZipEntry(zip.get(), info.uncompressed_size, entry.password.c_str(), bytes);
  if (result != kStatusOk) result = ReadZipEntry(zip.get(), info.uncompressed_size, nullptr, bytes);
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
    JCCallback::Invoke(ErrorCallback, 0);
  }
  PlatformFiles::SetCurrentFolder(resourcesFolder_);
  currentFolder_ = resourcesFolder_;
}

bool JCFileSystem::CreateFolderPath(const std::string& path) {
  if (GetPathKind(path) == kPathFolder) return true;
  const std::string normal = WithSlashes(path);
  std::string prefix;
  for (const std::string& piece : Split(normal, '/', false)) {
    prefix += piece;
    if (prefix == "/" || GetPathKind(prefix) == kPathFolder) continue;
    if (!PlatformFiles::MakeFolder(prefix)) break;
  }
  return GetPathKind(normal) == kPathFolder;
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

int SniffFileSignature(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  unsigned char head[3] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return (got == 3 && head[0] == 'P' && head[1] == 'K' && head[2] == 3) ? 1 : 0;
}

}  // namespace QOR
