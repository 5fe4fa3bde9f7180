// The spellings of a file: the names by which a run that works in a
// folder can reach a file of that folder. A file-safety table names each
// output as each input in every one of them, so that no output can be an
// input under a name the program failed to see through.
#pragma once

#include <filesystem>
#include <string>

namespace test_files {

enum class Spelling { same, dot_slash, relative, absolute, symbolic, hard };

inline constexpr Spelling SPELLINGS[] = {Spelling::same,     Spelling::dot_slash, Spelling::relative,
                                         Spelling::absolute, Spelling::symbolic,  Spelling::hard};

inline const char* what(Spelling s)
{
    switch (s) {
    case Spelling::same: return "the same name";
    case Spelling::dot_slash: return "the ./ form";
    case Spelling::relative: return "a relative path through another folder";
    case Spelling::absolute: return "an absolute path";
    case Spelling::symbolic: return "a symbolic link";
    case Spelling::hard: return "a hard link";
    }
    return "";
}

// Whether the spelling is a name of its own for the file (a link made
// beside it) rather than a way of writing the file's own name.
inline bool is_link(Spelling s) { return s == Spelling::symbolic || s == Spelling::hard; }

// The name in spelling s of the file name (relative to dir) for a run
// whose working folder is dir, making what the spelling needs in dir:
//   - the relative path goes through the folder dir/sub and back up;
//   - the absolute path is dir/name where it fits in width characters
//     (the field that must hold it), else /proc/self/cwd/name: the same
//     file by an absolute path of a few characters, for a process whose
//     working folder is dir, whatever the temporary folder's path;
//   - the links are sym_<name> (to the name) and hard_<name>, beside it.
inline std::string spell(Spelling s, const std::filesystem::path& dir, const std::string& name,
                         std::size_t width = 96)
{
    namespace fs = std::filesystem;
    switch (s) {
    case Spelling::same: return name;
    case Spelling::dot_slash: return "./" + name;
    case Spelling::relative:
        fs::create_directories(dir / "sub");
        return "sub/../" + name;
    case Spelling::absolute: {
        const std::string full = (fs::absolute(dir) / name).string();
        return full.size() <= width ? full : "/proc/self/cwd/" + name;
    }
    case Spelling::symbolic: {
        const fs::path leaf = fs::path(name).filename();
        const fs::path link = fs::path(name).parent_path() / ("sym_" + leaf.string());
        fs::create_symlink(leaf, dir / link);
        return link.string();
    }
    case Spelling::hard: {
        const fs::path leaf = fs::path(name).filename();
        const fs::path link = fs::path(name).parent_path() / ("hard_" + leaf.string());
        fs::create_hard_link(dir / name, dir / link);
        return link.string();
    }
    }
    return name;
}

}  // namespace test_files
