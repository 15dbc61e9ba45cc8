/*
 * Reads whole files into memory and turns every failure into a Cocoa error that carries the POSIX
 * cause where the system gave one. readFileText builds on readFileData and adds the decoding,
 * while readFileContents is a simpler loop without a size limit or a check of the file type. The
 * readers share fileReadError, so the same system error gets the same code and wording from each
 * of them.
 */
#include "Platform/Foundation/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace ns {

namespace {

constexpr const char* POSIXDomain = "NSPOSIXErrorDomain";
constexpr const char* FilePathKey = "NSFilePath";

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The code selects the wording: one for text whose encoding could not be determined, the other for
// text that does not fit an encoding that was given or named by its mark. There is no underlying
// error, since the read itself succeeded.
ErrorRef encodingError(std::int64_t code, const std::string& path) {
  const std::string description =
      code == FileReadUnknownStringEncodingError
          ? fmt::format("The file \u201c{}\u201d couldn\u2019t be opened because the text encoding of its contents "
                        "can\u2019t be determined.",
                        fileName(path))
          : fmt::format("The file \u201c{}\u201d couldn\u2019t be opened using the text encoding given.", fileName(path));
  return Error::make(CocoaErrorDomain, code, {{LocalizedDescriptionKey, description}, {FilePathKey, path}});
}

struct ByteOrderMark {
  std::string_view bytes;
  StringEncoding encoding;
};

// Longer marks first: the UTF-32 little-endian mark begins with the UTF-16 one.
constexpr StringEncoding UTF32LittleEndian = 0x9c000100;
constexpr StringEncoding UTF32BigEndian = 0x98000100;
// The marks with zero bytes state their length. Without it a view would end at the first NUL: the
// first mark would shrink to the UTF-16 one, and the second to an empty mark that every file
// begins with.
constexpr ByteOrderMark byteOrderMarks[] = {
    {{"\xFF\xFE\x00\x00", 4}, UTF32LittleEndian},
    {{"\x00\x00\xFE\xFF", 4}, UTF32BigEndian},
    {"\xEF\xBB\xBF", UTF8StringEncoding},
    {"\xFF\xFE", UTF16LittleEndianStringEncoding},
    {"\xFE\xFF", UTF16BigEndianStringEncoding},
};

}  // namespace

Result<std::string> readFileContents(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(fileReadError(errno, path.string()));
  std::string contents;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any byte arrived; nothing is lost, so it is simply
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may set errno to something else.
      const int error = errno;
      ::close(fd);
      return failure(fileReadError(error, path.string()));
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return contents;
}

// Several system errors share one code, and what is not listed, such as EISDIR, ESPIPE or EINVAL,
// keeps the general code 256. The underlying error preserves the exact number.
ErrorRef fileReadError(int posixError, const std::string& path) {
  std::int64_t code = FileReadUnknownError;
  std::string description = fmt::format("The file \u201c{}\u201d couldn\u2019t be opened.", fileName(path));
  switch (posixError) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      code = FileReadNoSuchFileError;
      description = fmt::format("The file \u201c{}\u201d couldn\u2019t be opened because there is no such file.",
                                fileName(path));
      break;
    case EACCES:
    case EPERM:
      code = FileReadNoPermissionError;
      description = fmt::format(
          "The file \u201c{}\u201d couldn\u2019t be opened because you don\u2019t have permission to view it.",
          fileName(path));
      break;
    case EFBIG:
      code = FileReadTooLargeError;
      description = fmt::format("The file \u201c{}\u201d couldn\u2019t be opened because it is too large.", fileName(path));
      break;
    default:
      break;
  }
  const ErrorRef underlying =
      Error::make(POSIXDomain, posixError, {{LocalizedDescriptionKey, std::string(std::strerror(posixError))}});
  return Error::make(CocoaErrorDomain, code,
                     {{LocalizedDescriptionKey, description}, {FilePathKey, path}, {UnderlyingErrorKey, underlying}});
}

Result<Data> readFileData(const std::string& path, bool uncached, std::uint64_t maximumSize) {
  // open would stop at the NUL and read whatever file the text before it names, so such a path is
  // refused beforehand.
  if (path.find('\0') != std::string::npos) return failure(fileReadError(EINVAL, path));
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failure(fileReadError(errno, path));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // A folder is reported as EISDIR, and a FIFO, socket or device as ESPIPE; both reach the
    // caller as the general read error.
    const int error = S_ISDIR(status.st_mode) ? EISDIR : S_ISREG(status.st_mode) ? errno : ESPIPE;
    ::close(fd);
    return failure(fileReadError(error, path));
  }
  // Refuses a file that is already too large before memory is reserved or a byte is read.
  if (static_cast<std::uint64_t>(status.st_size) > maximumSize) {
    ::close(fd);
    return failure(fileReadError(EFBIG, path));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Offset and length 0 mean the whole file. This drops pages cached earlier so the data comes
  // from the disk; the same call after the loop drops those this read brought in.
  if (uncached) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  std::vector<std::uint8_t> bytes;
  // The measured size just saves reallocations. The loop runs to the end of the file, so one that
  // shrank or grew is still read correctly.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error = errno;
      ::close(fd);
      return failure(fileReadError(error, path));
    }
    if (count == 0) break;
    // The file may have grown since it was measured.
    if (static_cast<std::uint64_t>(count) > maximumSize - bytes.size()) {
      ::close(fd);
      return failure(fileReadError(EFBIG, path));
    }
    // The check above keeps bytes.size() at or below maximumSize, so its subtraction cannot wrap.
    // With a limit of 100,000, a first block of 65,536 leaves 34,464, and a larger second block is
    // refused.
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  if (uncached) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
  return Data(std::move(bytes));
}

Result<std::string> readFileText(const std::string& path, std::optional<StringEncoding> encoding) {
  auto data = readFileData(path);
  if (!data) return failure(data.error());
  const auto bytes = data->bytes();
  // A given encoding wins over any mark: the bytes are decoded whole, without looking for one.
  if (encoding) {
    auto text = decodeString(bytes, *encoding);
    if (!text) return failure(encodingError(FileReadInapplicableStringEncodingError, path));
    return std::move(*text);
  }
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const auto& mark : byteOrderMarks) {
    if (!view.starts_with(mark.bytes)) continue;
    // The mark is cut off and does not become part of the text. Once a mark matches, its encoding
    // is final; bytes that do not fit are an error, with no second attempt as UTF-8.
    auto text = decodeString(bytes.subspan(mark.bytes.size()), mark.encoding);
    if (!text) return failure(encodingError(FileReadInapplicableStringEncodingError, path));
    return std::move(*text);
  }
  auto text = decodeString(bytes, UTF8StringEncoding);
  if (!text) return failure(encodingError(FileReadUnknownStringEncodingError, path));
  return std::move(*text);
}

}  // namespace ns
