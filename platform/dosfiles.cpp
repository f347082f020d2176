// DOS-style files over the host file system: our own current directory, DOS paths whose
// components are found whatever their letter case, DOS wildcards, 5-byte record files,
// CR LF text files read by Pascal token rules, and writers that replace a file only once
// the new one is complete.
#include "platform/dosfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/runtime_error.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t IoBufferBytes = 1 << 16;

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// DOS paths accept both '\' and '/' as separators; a leading one starts at the host root.
struct DosPath {
  bool absolute = false;
  std::vector<std::string> parts;
};

DosPath SplitDosPath(std::string_view dosPath) {
  DosPath result;
  result.absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  std::string part;
  for (char c : dosPath) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) result.parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) result.parts.push_back(part);
  return result;
}

// The entry of `dir` named `name` whatever its case: the exact spelling when it exists,
// otherwise the first case-insensitive match in name order (so the choice is stable).
std::optional<fs::path> FindInDir(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (SameNameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

// Walks a DOS path from `cwd`. `found` tells whether every component exists; when one is
// missing, the rest is appended as written. `missingDir` tells whether a directory before
// the last component was missing (path not found rather than file not found).
struct Resolved {
  fs::path path;
  bool found = true;
  bool missingDir = false;
};

Resolved Resolve(const fs::path& cwd, std::string_view dosPath) {
  DosPath dp = SplitDosPath(dosPath);
  Resolved r;
  r.path = dp.absolute ? cwd.root_path() : cwd;
  for (std::size_t i = 0; i < dp.parts.size(); ++i) {
    const std::string& part = dp.parts[i];
    const bool last = i + 1 == dp.parts.size();
    if (part == ".") continue;
    if (part == "..") {
      if (r.found) {
        if (r.path.has_relative_path()) r.path = r.path.parent_path();
        continue;
      }
      r.path /= part;
      continue;
    }
    if (r.found) {
      std::error_code ec;
      if (auto entry = FindInDir(r.path, part); entry && (last || fs::is_directory(*entry, ec))) {
        r.path = *entry;
        continue;
      }
      r.found = false;
      if (!last) r.missingDir = true;
    }
    r.path /= part;
  }
  return r;
}

int ErrnoToDos(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return ioerr::FileNotFound;
    case ENOTDIR:
      return ioerr::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
      return ioerr::AccessDenied;
    case EMFILE:
    case ENFILE:
      return ioerr::TooManyOpenFiles;
    default:
      return fallback;
  }
}

bool IsReadOnly(const fs::file_status& status) {
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Checks that `target` may be replaced by a new file: its folder exists, it is not a
// folder and not read-only.
int CheckWritableTarget(const Resolved& target) {
  if (target.missingDir) return ioerr::PathNotFound;
  std::error_code ec;
  fs::file_status status = fs::status(target.path, ec);
  if (!fs::exists(status)) {
    if (!fs::is_directory(target.path.parent_path(), ec)) return ioerr::PathNotFound;
    return 0;
  }
  if (fs::is_directory(status) || IsReadOnly(status)) return ioerr::AccessDenied;
  return 0;
}

// A new file beside `target` (same folder, so a rename replaces it atomically) carrying
// the target's permissions, or the usual ones for a new file.
int CreateBeside(const fs::path& target, fs::path& tempOut, int& fdOut) {
  std::string pattern =
      (target.parent_path() / ("." + target.filename().string() + ".new-XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return ErrnoToDos(errno, ioerr::AccessDenied);
  mode_t mode;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  tempOut = buf.data();
  fdOut = fd;
  return 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Opens an existing ordinary file for reading. Anything else (a folder, a pipe, a device)
// is refused before a byte is read: a pipe with no writer would wait forever and a device
// such as /dev/zero never ends. O_NONBLOCK keeps the open itself from waiting on a pipe.
int OpenOrdinaryFile(const fs::path& path, int& fdOut, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrnoToDos(errno, ioerr::AccessDenied);
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return ioerr::ReadError;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return ioerr::AccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fdOut = fd;
  return 0;
}

// Puts a finished file in place only where nothing is: the kernel refuses atomically when
// the target exists. A file system without that refusal gets a hard link, which also
// refuses an existing target.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return ErrnoToDos(errno, ioerr::AccessDenied);
  if (::link(from.c_str(), to.c_str()) != 0) return ErrnoToDos(errno, ioerr::AccessDenied);
  ::unlink(from.c_str());
  return 0;
}

bool SameCharIgnoringCase(char a, char b) {
  return Upper(a) == Upper(b);
}

// Glob match of one part ('*' any run, '?' one character, or nothing at the very end
// of the part as in DOS, so "SONG?" also finds "SONG").
bool MatchPart(std::string_view pat, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pat.size() && (pat[p] == '?' || SameCharIgnoringCase(pat[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?')) ++p;
  return p == pat.size();
}

void SplitExtension(std::string_view name, std::string_view& base, std::string_view& ext) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    base = name;
    ext = {};
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

int AttributesOf(const fs::directory_entry& entry, bool& usable) {
  std::error_code ec;
  fs::file_status status = entry.status(ec);
  usable = !ec && (fs::is_regular_file(status) || fs::is_directory(status));
  int attributes = 0;
  if (fs::is_directory(status)) attributes |= attr::Directory;
  if (IsReadOnly(status)) attributes |= attr::ReadOnly;
  std::string name = entry.path().filename().string();
  if (!name.empty() && name[0] == '.') attributes |= attr::Hidden;
  return attributes;
}

}  // namespace

// A pattern with a dot matches base and extension separately, splitting the name at its
// last dot: "*.TUN" finds every name whose extension is TUN, and "*.*" finds every name,
// with or without a dot. A pattern without a dot matches the whole name ("*" finds all).
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.find('.') == std::string_view::npos) return MatchPart(pattern, name);
  std::string_view patBase, patExt, nameBase, nameExt;
  SplitExtension(pattern, patBase, patExt);
  SplitExtension(name, nameBase, nameExt);
  return MatchPart(patBase, nameBase) && MatchPart(patExt, nameExt);
}

DosFiles::DosFiles(fs::path currentDir) : cwd_(fs::absolute(currentDir).lexically_normal()) {
  if (cwd_.has_relative_path() && cwd_.filename().empty()) cwd_ = cwd_.parent_path();
}

int DosFiles::MkDir(std::string_view dosPath) {
  Resolved r = Resolve(cwd_, dosPath);
  if (r.found) return ioerr::AccessDenied;  // DOS refuses an existing name this way
  if (r.missingDir) return ioerr::PathNotFound;
  std::error_code ec;
  if (fs::create_directory(r.path, ec) && !ec) return 0;
  int code = ErrnoToDos(ec.value(), ioerr::AccessDenied);
  return code == ioerr::FileNotFound ? ioerr::PathNotFound : code;
}

int DosFiles::ChDir(std::string_view dosPath) {
  Resolved r = Resolve(cwd_, dosPath);
  std::error_code ec;
  if (!r.found || !fs::is_directory(r.path, ec)) return ioerr::PathNotFound;
  cwd_ = r.path.lexically_normal();
  if (cwd_.has_relative_path() && cwd_.filename().empty()) cwd_ = cwd_.parent_path();
  return 0;
}

std::optional<fs::path> DosFiles::Lookup(std::string_view dosPath) const {
  Resolved r = Resolve(cwd_, dosPath);
  if (!r.found) return std::nullopt;
  return r.path;
}

fs::path DosFiles::HostPath(std::string_view dosPath) const {
  return Resolve(cwd_, dosPath).path;
}

std::vector<SearchRec> DosFiles::FindAll(std::string_view pattern, int attrMask) const {
  std::vector<SearchRec> result;
  std::size_t sep = pattern.find_last_of("\\/");
  std::string_view dirPart =
      sep == std::string_view::npos ? std::string_view{} : pattern.substr(0, sep + 1);
  std::string_view namePattern = sep == std::string_view::npos ? pattern : pattern.substr(sep + 1);
  Resolved dir = Resolve(cwd_, dirPart);
  std::error_code ec;
  if (!dir.found || !fs::is_directory(dir.path, ec)) return result;
  // Plain and read-only entries are always found; the other kinds only when asked for.
  const int special = attr::Hidden | attr::SysFile | attr::Directory | attr::VolumeId;
  for (fs::directory_iterator it(dir.path, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!WildcardMatch(namePattern, name)) continue;
    bool usable = false;
    int attributes = AttributesOf(*it, usable);
    if (!usable || (attributes & special & ~attrMask) != 0) continue;
    result.push_back({name, attributes, it->path()});
  }
  return result;
}

int DosFiles::GetFAttr(std::string_view dosPath, int& attrOut) const {
  Resolved r = Resolve(cwd_, dosPath);
  if (!r.found) return r.missingDir ? ioerr::PathNotFound : ioerr::FileNotFound;
  bool usable = false;
  attrOut = AttributesOf(fs::directory_entry(r.path), usable);
  return 0;
}

SearchRec DosFiles::Beside(const SearchRec& found, std::string_view name) const {
  return EntryOf(found.HostPath.parent_path(), name);
}

SearchRec DosFiles::EntryIn(std::string_view dosFolder, std::string_view name) const {
  return EntryOf(Resolve(cwd_, dosFolder).path, name);
}

SearchRec DosFiles::EntryOf(const fs::path& folder, std::string_view name) {
  const std::string plain(name);
  SearchRec entry{plain, 0, folder / plain};
  if (auto existing = FindInDir(folder, plain)) {
    entry.HostPath = *existing;
    entry.Name = existing->filename().string();
    bool usable = false;
    entry.Attr = AttributesOf(fs::directory_entry(*existing), usable);
  }
  return entry;
}

bool DosFiles::Exists(const SearchRec& entry) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(entry.HostPath, ec));
}

// ---- files of 5-byte records ----

RecordReader::~RecordReader() {
  Close();
}

int RecordReader::Open(const DosFiles& files, std::string_view dosPath) {
  Close();
  Resolved r = Resolve(files.CurrentDir(), dosPath);
  if (!r.found) return r.missingDir ? ioerr::PathNotFound : ioerr::FileNotFound;
  return OpenExisting(r.path);
}

int RecordReader::Open(const SearchRec& entry) {
  Close();
  if (!DosFiles::Exists(entry)) return ioerr::FileNotFound;
  return OpenExisting(entry.HostPath);
}

int RecordReader::OpenExisting(const fs::path& path) {
  struct stat st {};
  if (int code = OpenOrdinaryFile(path, fd_, st)) return code;
  size_ = st.st_size;
  buffer_.clear();
  bufferPos_ = 0;
  return 0;
}

long long RecordReader::RecordCount() const {
  return size_ / 5;
}

// Keeps what is left of the buffer and reads the next block behind it.
int RecordReader::Refill() {
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(bufferPos_));
  bufferPos_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + IoBufferBytes);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + kept, IoBufferBytes);
  } while (n < 0 && errno == EINTR);
  buffer_.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  return n < 0 ? ioerr::ReadError : 0;
}

int RecordReader::Read(Record5& record) {
  if (fd_ < 0) return ioerr::FileNotOpen;
  if (buffer_.size() - bufferPos_ < record.size()) {
    if (int code = Refill()) return code;
    if (buffer_.size() < record.size()) return ioerr::ReadError;
  }
  std::memcpy(record.data(), buffer_.data() + bufferPos_, record.size());
  bufferPos_ += record.size();
  return 0;
}

int RecordReader::ReadMany(Record5* out, std::size_t count, std::size_t& got) {
  static_assert(sizeof(Record5) == 5, "records lie packed in an array");
  got = 0;
  if (fd_ < 0) return ioerr::FileNotOpen;
  auto* dest = reinterpret_cast<std::uint8_t*>(out);
  const std::size_t wanted = count * sizeof(Record5);
  std::size_t have = std::min(buffer_.size() - bufferPos_, wanted);
  if (have > 0) std::memcpy(dest, buffer_.data() + bufferPos_, have);
  bufferPos_ += have;
  if (have == wanted) {
    got = count;
    return 0;
  }
  // The buffer is used up: the rest comes straight from the file.
  buffer_.clear();
  bufferPos_ = 0;
  while (have < wanted) {
    ssize_t n = ::read(fd_, dest + have, wanted - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ioerr::ReadError;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  got = have / sizeof(Record5);
  // A partial record at the end stays for a later Read to refuse.
  buffer_.assign(dest + got * sizeof(Record5), dest + have);
  return 0;
}

void RecordReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  buffer_.clear();
  bufferPos_ = 0;
}

RecordWriter::~RecordWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

int RecordWriter::Create(const DosFiles& files, std::string_view dosPath) {
  Resolved r = Resolve(files.CurrentDir(), dosPath);
  return CreateChecked(r.path, CheckWritableTarget(r));
}

int RecordWriter::Create(const SearchRec& entry) {
  return CreateChecked(entry.HostPath,
                       CheckWritableTarget({entry.HostPath, DosFiles::Exists(entry)}));
}

int RecordWriter::CreateNew(const SearchRec& entry) {
  if (DosFiles::Exists(entry)) return ioerr::AccessDenied;
  const int code = Create(entry);
  noReplace_ = code == 0;
  return code;
}

int RecordWriter::CreateChecked(const fs::path& target, int checkCode) {
  if (fd_ >= 0) return ioerr::AccessDenied;
  noReplace_ = false;
  if (checkCode != 0) return checkCode;
  if (int code = CreateBeside(target, temp_, fd_)) return code;
  target_ = target;
  error_ = 0;
  buffer_.clear();
  buffer_.reserve(IoBufferBytes);
  return 0;
}

int RecordWriter::Flush() {
  if (error_ == 0 && !WriteAll(fd_, reinterpret_cast<const char*>(buffer_.data()), buffer_.size()))
    error_ = ioerr::WriteError;
  buffer_.clear();
  return error_;
}

int RecordWriter::Write(const Record5& record) {
  if (fd_ < 0) return ioerr::FileNotOpen;
  if (error_ != 0) return error_;
  buffer_.insert(buffer_.end(), record.begin(), record.end());
  return buffer_.size() >= IoBufferBytes ? Flush() : 0;
}

int RecordWriter::WriteMany(const Record5* records, std::size_t count) {
  if (fd_ < 0) return ioerr::FileNotOpen;
  if (error_ != 0) return error_;
  const auto* bytes = reinterpret_cast<const char*>(records);
  if (!buffer_.empty() && Flush() != 0) return error_;
  if (!WriteAll(fd_, bytes, count * sizeof(Record5))) error_ = ioerr::WriteError;
  return error_;
}

int RecordWriter::Close() {
  if (fd_ < 0) return ioerr::FileNotOpen;
  int code = Flush();
  if (::close(fd_) != 0 && code == 0) code = ioerr::WriteError;
  fd_ = -1;
  std::error_code ec;
  if (code == 0 && noReplace_) {
    code = RenameNoReplace(temp_, target_);
  } else if (code == 0) {
    fs::rename(temp_, target_, ec);
    if (ec) code = ioerr::AccessDenied;
  }
  if (code != 0) fs::remove(temp_, ec);
  return code;
}

// ---- text files ----

int TextReader::Open(const DosFiles& files, std::string_view dosPath) {
  data_.clear();
  pos_ = 0;
  failed_ = false;
  Resolved r = Resolve(files.CurrentDir(), dosPath);
  if (!r.found) return r.missingDir ? ioerr::PathNotFound : ioerr::FileNotFound;
  int fd = -1;
  struct stat st {};
  if (int code = OpenOrdinaryFile(r.path, fd, st)) return code;
  // One byte past the bound is enough to know the file is too long.
  std::string contents;
  char buf[8192];
  bool readFailed = false;
  while (contents.size() <= MaxBytes) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      readFailed = n < 0;
      break;
    }
    contents.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (readFailed) return ioerr::ReadError;
  const bool tooLong = contents.size() > MaxBytes;
  LoadFromString(tooLong ? std::string() : std::move(contents));
  failed_ = tooLong;
  return 0;
}

void TextReader::LoadFromString(std::string contents) {
  std::size_t ctrlZ = contents.find(CtrlZ);
  if (ctrlZ != std::string::npos) contents.resize(ctrlZ);
  data_ = std::move(contents);
  pos_ = 0;
  failed_ = false;
}

bool TextReader::AtEnd() const {
  return pos_ >= data_.size();
}

std::string TextReader::NextToken() {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (pos_ < data_.size() && blank(data_[pos_])) ++pos_;
  std::size_t start = pos_;
  while (pos_ < data_.size() && !blank(data_[pos_])) ++pos_;
  return data_.substr(start, pos_ - start);
}

std::int16_t TextReader::ReadInteger() {
  if (failed_) return 0;
  std::string token = NextToken();
  if (token.empty()) return 0;
  // Accumulated modulo 2^32 and then cut to 16 bits, so large values wrap as they would
  // in a 16-bit integer.
  std::uint32_t value = 0;
  bool negative = false;
  std::size_t i = 0;
  int base = 10;
  if (token[0] == '$') {
    base = 16;
    i = 1;
  } else if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    i = 1;
  }
  if (i == token.size()) {
    failed_ = true;
    return 0;
  }
  for (; i < token.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(token[i]);
    int digit;
    if (std::isdigit(c))
      digit = c - '0';
    else if (base == 16 && std::isxdigit(c))
      digit = std::toupper(c) - 'A' + 10;
    else {
      failed_ = true;
      return 0;
    }
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

double TextReader::ReadReal() {
  if (failed_) return 0.0;
  std::string token = NextToken();
  if (token.empty()) return 0.0;
  // Pascal real syntax: [sign] digits [. digits] [E [sign] digits].
  std::size_t i = 0;
  auto digits = [&]() {
    std::size_t start = i;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
    return i > start;
  };
  bool ok = true;
  if (token[i] == '+' || token[i] == '-') ++i;
  ok = digits();
  if (ok && i < token.size() && token[i] == '.') {
    ++i;
    ok = digits();
  }
  if (ok && i < token.size() && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    ok = digits();
  }
  double value = 0.0;
  if (ok && i == token.size()) {
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, token.data() + token.size(), value);
    ok = ec == std::errc() && end == token.data() + token.size();
  } else {
    ok = false;
  }
  if (!ok) {
    failed_ = true;
    return 0.0;
  }
  return value;
}

std::string TextReader::ReadName(int maxChars) {
  if (failed_) return {};
  std::size_t start = pos_;
  std::size_t limit =
      std::min(data_.size(), start + static_cast<std::size_t>(std::max(maxChars, 0)));
  while (pos_ < limit && !IsLineEnd(data_[pos_])) ++pos_;
  return data_.substr(start, pos_ - start);
}

// CR LF ends a line, and so does a lone LF or a lone CR: a parameter file saved by a Linux
// editor has LF alone, and reading past it would take every later value as 0.
void TextReader::SkipLine() {
  if (failed_) return;
  while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) ++pos_;
  if (pos_ >= data_.size()) return;
  const bool cr = data_[pos_] == '\r';
  ++pos_;
  if (cr && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

TextWriter::~TextWriter() {
  if (!open_) return;
  ::close(fd_);
  if (!append_) {
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

int TextWriter::Create(const DosFiles& files, std::string_view dosPath) {
  Resolved r = Resolve(files.CurrentDir(), dosPath);
  return CreateChecked(r.path, CheckWritableTarget(r));
}

int TextWriter::Create(const SearchRec& entry) {
  return CreateChecked(entry.HostPath,
                       CheckWritableTarget({entry.HostPath, DosFiles::Exists(entry)}));
}

int TextWriter::CreateChecked(const fs::path& target, int checkCode) {
  if (open_) return ioerr::AccessDenied;
  if (checkCode != 0) return checkCode;
  if (int code = CreateBeside(target, temp_, fd_)) return code;
  target_ = target;
  buffer_.clear();
  append_ = false;
  open_ = true;
  return 0;
}

int TextWriter::Append(const DosFiles& files, std::string_view dosPath) {
  if (open_) return ioerr::AccessDenied;
  Resolved r = Resolve(files.CurrentDir(), dosPath);
  if (!r.found) return r.missingDir ? ioerr::PathNotFound : ioerr::FileNotFound;
  return AppendExisting(r.path);
}

int TextWriter::Append(const SearchRec& entry) {
  if (open_) return ioerr::AccessDenied;
  if (!DosFiles::Exists(entry)) return ioerr::FileNotFound;
  return AppendExisting(entry.HostPath);
}

int TextWriter::AppendExisting(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status) || IsReadOnly(status)) return ioerr::AccessDenied;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) return ErrnoToDos(errno, ioerr::AccessDenied);
  target_ = path;
  buffer_.clear();
  append_ = true;
  open_ = true;
  return 0;
}

void TextWriter::Write(std::string_view text) {
  if (open_) buffer_.append(text);
}

void TextWriter::WriteChar(char c) {
  if (open_) buffer_ += c;
}

void TextWriter::WriteInt(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) Write(std::string(width - digits.size(), ' '));
  Write(digits);
}

void TextWriter::WriteLn() {
  Write("\r\n");
}

// The text is kept in memory and written in one go here: a created file replaces its
// target only when complete, and an appended file that cannot take all of the new text
// is cut back to its old length.
int TextWriter::Close() {
  if (!open_) return ioerr::FileNotOpen;
  open_ = false;
  int code = 0;
  if (append_) {
    off_t oldSize = ::lseek(fd_, 0, SEEK_END);
    if (oldSize < 0 || !WriteAll(fd_, buffer_.data(), buffer_.size())) {
      code = ioerr::WriteError;
      if (oldSize >= 0 && ::ftruncate(fd_, oldSize) != 0) code = ioerr::WriteError;
    }
    if (::close(fd_) != 0 && code == 0) code = ioerr::WriteError;
  } else {
    bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
    ok = ::close(fd_) == 0 && ok;
    std::error_code ec;
    if (!ok) {
      code = ioerr::WriteError;
    } else {
      fs::rename(temp_, target_, ec);
      if (ec) code = ioerr::AccessDenied;
    }
    if (code != 0) fs::remove(temp_, ec);
  }
  fd_ = -1;
  buffer_.clear();
  return code;
}

}  // namespace qv
