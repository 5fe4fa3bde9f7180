// Temporary files and folders removed when the run is stopped by a signal.
//
// A run's temporary files (scratch files, copies of the runstream, a
// scratch folder) are removed by the run itself at its end. When the run
// is stopped from outside by SIGTERM, SIGHUP or SIGINT, the handler that
// install_cleanup_handlers sets removes every file and folder on the list
// and ends the process with status 128 + the signal number, so that no
// litter piles up from run to run.
//
// Use:
//   platform::install_program_signals();           // once, in main
//   const int slot = platform::add_cleanup(path, platform::CleanupKind::folder);
//   ... the run makes and uses the folder ...
//   remove it; platform::drop_cleanup(slot);
//
// Units does this by itself for its scratch files and for files opened
// with OpenSpec::temporary. The list is the one piece of process-wide
// state in the layer: a signal handler can reach nothing else. It holds a
// fixed number of entries; add_cleanup returns -1 when it is full (or the
// path is too long), and the file is then only removed by the run itself.
#pragma once

#include <string_view>

namespace platform {

enum class CleanupKind { file, folder };

// Sets the handlers of SIGTERM, SIGHUP and SIGINT (again, when called
// again). The handler is async-signal-safe: it unlinks each file, empties
// and removes each folder (its subfolders too), then calls _exit.
void install_cleanup_handlers();

// What the main of every program calls first: install_cleanup_handlers,
// and SIGXFSZ ignored, so that a write past a file-size limit (a shell's
// ulimit -f) is refused (EFBIG) instead of killing the process: the run
// then fails its own way (the message naming the file, its failure box, a
// non-zero exit that is not 128 + SIGXFSZ, its temporary files removed).
void install_program_signals();

// Puts path (made absolute against the working directory now) on the list;
// returns its slot, or -1 when it could not be listed.
int add_cleanup(std::string_view path, CleanupKind kind = CleanupKind::file);

// Takes a slot off the list (a slot of -1 is ignored). The file itself is
// left alone: the caller removes it, or keeps it.
void drop_cleanup(int slot);

// The number of paths on the list: how the tests see that a run's
// temporary files are listed and dropped.
int cleanup_count();

}  // namespace platform
