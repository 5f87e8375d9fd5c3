// PlaceFile: puts the file at from under the name to as well, replacing what stood at to
// only when the new file is complete, and writing no byte where it can: to becomes a second
// name of the same file (a hard link, made under to + kPlaceSuffix and renamed over to), or,
// with Source::Move, the file itself is renamed over to.
// Where the platform or the file system cannot link (another file system, no link support,
// a name that cannot be made), bytes, which must be the file's content as the caller read it,
// are written the safe way (tq::ReplaceFile). Neither is flushed to disk: the caller flushes
// the files it placed when it is done (flush_files.h).
//
// The link is only sound for a file that is never written into again: the Layout module
// replaces its object file every frame by renaming a new one over it, so the linked name
// keeps the frame's bytes whatever the module does next. For the same reason from has no
// other name than its own when it is placed, so the file system is asked whether to is from
// itself only when to's name matches from's (ignoring case).
#pragma once

#include <string>
#include <string_view>

namespace tqhost {

inline constexpr const char* kPlaceSuffix = ".tq-link";

enum class Placement { Linked, Moved, Copied, Failed };

// Keep: from stays where it is, and to becomes a second name of it. Move: from is renamed to
// to where it can (one call), for a file its writer makes anew before it is wanted again.
enum class Source { Keep, Move };

// why gets the system's reason when the result is Failed.
Placement PlaceFile(const std::string& from, const std::string& to, std::string_view bytes,
                    std::string& why, Source source = Source::Keep);

}  // namespace tqhost
