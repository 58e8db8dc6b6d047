// What a DOS compiler's runtime gives a program: the error variables, the eighteen ordinary
// file operations reached through the routing table (each slot holding the runtime's own
// short-name version at start), the block operations that are never routed, text files
// with driver slots, the directory search and the expansion of an empty path.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/dos_route.h"
#include "runtime/lstring.h"
#include "runtime/records.h"
#include "runtime/routing_table.h"

namespace platform::pc {
class Machine;
}

namespace runtime {

// io_result codes of the runtime's own.
constexpr uint16_t error_short_read = 100;
constexpr uint16_t error_short_write = 101;
constexpr uint16_t error_wrong_mode = 102;
constexpr uint16_t error_not_open = 103;
constexpr uint16_t error_name_too_long = 201;

class Runtime {
 public:
  explicit Runtime(platform::pc::Machine& machine);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  platform::pc::Machine& machine() { return machine_; }
  // The route of every DOS call the runtime makes.
  DosRoute& dos() { return dos_; }

  // The pending error of the file and directory operations; reading it clears it.
  uint16_t io_result() { return std::exchange(io_result_, 0); }
  void set_io_result(uint16_t code) { io_result_ = code; }
  uint16_t pending_io_result() const { return io_result_; }
  // The error of the attribute, time-stamp, search and path-conversion operations.
  uint16_t dos_error = 0;
  // Access (bits 0-1), sharing (bits 4-6) and no-inherit (bit 7) of an open; 2 for the run.
  uint8_t file_mode = 2;

  RoutingTable& routes() { return routes_; }

  // The eighteen routed operations: each goes through its slot.
  void MakeDir(const LString& name) { routes_.at<slot::make_dir>()(name); }
  void RemoveDir(const LString& name) { routes_.at<slot::remove_dir>()(name); }
  void ChangeDir(const LString& name) { routes_.at<slot::change_dir>()(name); }
  void GetDir(uint8_t drive, LString& result, uint16_t capacity = 255) {
    routes_.at<slot::get_dir>()(drive, result, capacity);
  }
  void ResetFile(FileRecord& file, uint16_t record_size = 128) {
    routes_.at<slot::reset_file>()(file, record_size);
  }
  void RewriteFile(FileRecord& file, uint16_t record_size = 128) {
    routes_.at<slot::rewrite_file>()(file, record_size);
  }
  void EraseFile(RecordRef file) { routes_.at<slot::erase_file>()(file); }
  void RenameFile(FileRecord& file, const LString& new_name) {
    routes_.at<slot::rename_file>()(file, new_name);
  }
  void AssignTextFile(TextRecord& file, BindName name) {
    routes_.at<slot::assign_text_file>()(file, name);
  }
  void AssignFile(FileRecord& file, BindName name) { routes_.at<slot::assign_file>()(file, name); }
  void CloseFile(FileRecord& file) { routes_.at<slot::close_file>()(file); }
  uint16_t ArgCount() { return routes_.at<slot::arg_count>()(); }
  LString ArgString(int16_t n) { return routes_.at<slot::arg_string>()(n); }
  void GetFileAttr(RecordRef file, uint16_t& attributes) {
    routes_.at<slot::get_file_attr>()(file, attributes);
  }
  void SetFileAttr(RecordRef file, uint16_t attributes) {
    routes_.at<slot::set_file_attr>()(file, attributes);
  }
  void GetFileTime(RecordRef file, uint32_t& time) { routes_.at<slot::get_file_time>()(file, time); }
  void SetFileTime(RecordRef file, uint32_t time) { routes_.at<slot::set_file_time>()(file, time); }
  LString SearchPath(const LString& name, const LString& dir_list) {
    return routes_.at<slot::search_path>()(name, dir_list);
  }

  // Never routed. Each refuses a record that is not open (103). Counts are in records.
  void Seek(FileRecord& file, uint32_t record_number);
  // Returns the records moved; fewer than asked sets 100 (read) or 101 (write).
  uint16_t BlockRead(FileRecord& file, std::span<uint8_t> buffer, uint16_t count);
  uint16_t BlockWrite(FileRecord& file, std::span<const uint8_t> buffer, uint16_t count);
  int32_t FileSize(FileRecord& file);

  // Text statements: they reach the file only through the record's driver slots.
  void ResetText(TextRecord& file);
  void RewriteText(TextRecord& file);
  void AppendText(TextRecord& file);
  void WriteText(TextRecord& file, std::string_view text);
  void WriteLineText(TextRecord& file, std::string_view text = {});  // text, then CR LF
  LString ReadLineText(TextRecord& file);
  bool EofText(TextRecord& file);
  void FlushText(TextRecord& file);
  void CloseText(TextRecord& file);
  // The standard text files, unnamed records open from start-up.
  TextRecord& input() { return input_; }
  TextRecord& output() { return output_; }

  // The short-name directory search (1Ah, 4Eh with CX = 3Fh): the short name of the
  // first entry matching the pattern (its first 79 characters), dos_error 0 or DOS's code.
  LString FindFirstName(const LString& pattern);
  // Ends the program with the exit code (DOS function 4Ch); it does not come back.
  [[noreturn]] void Halt(uint8_t exit_code);

  // The empty path expanded: current drive letter, colon, backslash, the current
  // directory and a backslash unless it is the root, upper-cased. Gives 0, or the code of
  // the 47h that could not read the directory, which is left in io_result too; the path
  // then holds the drive alone.
  uint16_t ExpandEmptyPath(LString& path);

 private:
  // Fills every slot with the runtime's own short-name version.
  void install_short_versions();

  platform::pc::Machine& machine_;
  DosRoute dos_;
  uint16_t io_result_ = 0;
  RoutingTable routes_;
  TextRecord input_;
  TextRecord output_;
};

}  // namespace runtime
