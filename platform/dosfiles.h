// DOS-style file services over the host file system: a current directory of our own,
// DOS paths ("LIB\NAME.TUN") and wildcards matched without regard to letter case, files
// of 5-byte records, CR LF text files with Pascal-style token reading, and directory
// search with attributes. Operations that a caller may handle return a DOS error number
// (0 = success); CheckIo turns the others into the runtime error stop.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

namespace attr {
constexpr int ReadOnly = 0x01, Hidden = 0x02, SysFile = 0x04, VolumeId = 0x08, Directory = 0x10,
              Archive = 0x20, AnyFile = 0x3F;
}

// DOS wildcard match of one name component ('*' and '?', "*.TUN" style), ignoring case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// An entry found by searching a folder. Opened through its HostPath, a found name is never
// read as a DOS path again: a Linux name may hold "\" or "..", which as a path would lead
// out of the folder it was found in.
struct SearchRec {
  std::string Name;  // the name as the host file system spells it
  int Attr = 0;
  std::filesystem::path HostPath;  // exactly this entry of the folder searched
};

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path currentDir);

  const std::filesystem::path& CurrentDir() const { return cwd_; }

  int MkDir(std::string_view dosPath);
  int ChDir(std::string_view dosPath);  // ".." included

  // Existing entry named by a DOS path, each component found whatever its letter case.
  std::optional<std::filesystem::path> Lookup(std::string_view dosPath) const;
  // Host path to use for a DOS path: the existing entry when there is one, otherwise the
  // path as written (directory components still found case-insensitively).
  std::filesystem::path HostPath(std::string_view dosPath) const;

  // First/next search, gathered: the entries matching a pattern ("LIB\*.TUN") whose
  // attributes fit the mask, in the order the file system delivers them.
  std::vector<SearchRec> FindAll(std::string_view pattern, int attrMask) const;
  int GetFAttr(std::string_view dosPath, int& attrOut) const;
  // The entry called `name` in the folder of a found entry, whatever its letter case, or a
  // new one of that spelling; `name` is one file name, never a path.
  SearchRec Beside(const SearchRec& found, std::string_view name) const;
  // The entry called `name` in the folder a DOS path names ("" is the current folder),
  // found as Beside finds it: a name that came from a listing stays in that folder.
  SearchRec EntryIn(std::string_view dosFolder, std::string_view name) const;
  static bool Exists(const SearchRec& entry);

 private:
  std::filesystem::path cwd_;
  static SearchRec EntryOf(const std::filesystem::path& folder, std::string_view name);
};

using Record5 = std::array<std::uint8_t, 5>;

// A file of 5-byte records opened for reading.
class RecordReader {
 public:
  RecordReader() = default;
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  int Open(const DosFiles& files, std::string_view dosPath);  // ordinary files only
  int Open(const SearchRec& entry);
  long long RecordCount() const;  // whole records; a remainder of 1-4 bytes is ignored
  int Read(Record5& record);      // ReadError (100) past the end
  // Up to `count` records into `out`; the number read goes to `got` (fewer only at the
  // end of the file). For converting big files a block at a time.
  int ReadMany(Record5* out, std::size_t count, std::size_t& got);
  void Close();

 private:
  int fd_ = -1;
  long long size_ = 0;
  std::vector<std::uint8_t> buffer_;  // read ahead in large blocks: files may be big
  std::size_t bufferPos_ = 0;
  int OpenExisting(const std::filesystem::path& path);
  int Refill();
};

// A file of 5-byte records being written. The records go to a file beside the target,
// which replaces the target only when Close succeeds, so a failed write never destroys
// what was there.
class RecordWriter {
 public:
  RecordWriter() = default;
  ~RecordWriter();  // abandons an unclosed file, leaving the target untouched
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  int Create(const DosFiles& files,
             std::string_view dosPath);  // AccessDenied for a read-only target
  int Create(const SearchRec& entry);
  // A file that must not replace anything: AccessDenied when the target exists, at Create
  // or (made meanwhile by someone else) at Close.
  int CreateNew(const SearchRec& entry);
  int Write(const Record5& record);
  int WriteMany(const Record5* records, std::size_t count);
  int Close();

 private:
  int fd_ = -1;
  int error_ = 0;  // the first write failure, reported again at Close
  bool noReplace_ = false;
  std::vector<std::uint8_t> buffer_;
  std::filesystem::path target_, temp_;
  int CreateChecked(const std::filesystem::path& target, int checkCode);
  int Flush();
};

// A text file read with the Pascal token rules; CR LF, LF and CR all end a line. Ctrl-Z ends
// the file. Once a read has failed, every later read yields 0 (or an empty name) without
// looking at the file.
class TextReader {
 public:
  // The text files read here are a few hundred bytes; one above this bound opens as a
  // failed read, so that no file (or link to a device) can fill the memory.
  static constexpr std::size_t MaxBytes = 1 << 20;

  // Only an ordinary file opens; a folder, pipe or device gives AccessDenied.
  int Open(const DosFiles& files, std::string_view dosPath);
  void LoadFromString(std::string contents);  // for tests and in-memory use

  std::int16_t ReadInteger();  // decimal with sign or "$" hex; 16-bit; empty token gives 0
  double ReadReal();
  std::string ReadName(int maxChars);  // up to (not including) the line end or end of file
  void SkipLine();                     // past the next line end: CR LF, LF or CR
  bool Failed() const { return failed_; }
  bool AtEnd() const;

 private:
  std::string data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  std::string NextToken();
};

// A text file being written with CR LF line ends. Created files are written beside the
// target and replace it at Close; appended files are extended only by complete writes.
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  int Create(const DosFiles& files, std::string_view dosPath);
  int Create(const SearchRec& entry);
  int Append(const DosFiles& files, std::string_view dosPath);
  int Append(const SearchRec& entry);
  bool IsOpen() const { return open_; }
  void Write(std::string_view text);
  void WriteChar(char c);
  void WriteInt(long value, int width = 0);  // right-aligned in width columns
  void WriteLn();                            // CR LF
  int Close();

 private:
  bool open_ = false;
  bool append_ = false;
  int fd_ = -1;
  std::filesystem::path target_, temp_;
  std::string buffer_;
  int CreateChecked(const std::filesystem::path& target, int checkCode);
  int AppendExisting(const std::filesystem::path& path);
};

}  // namespace qv
