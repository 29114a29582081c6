// The folder a scripted window run writes its files into (screenshots and what goes beside them).
// A name is a relative path inside it; every file is written to a temporary file in its own folder
// and renamed over the name, and no link on the way is followed, so a link planted at the name or
// in its folders can neither redirect the write nor be written through.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace haulroad::present {

class ShotFolder {
  public:
    /// `root` is the folder given by `--shots` (the current folder by default); it is used as it
    /// stands, a link to a folder included: the user chose it.
    explicit ShotFolder(std::filesystem::path root) : root_(std::move(root)) {}

    /// What is wrong with `name` as a file name inside the folder, in words that follow "the name";
    /// empty when it is fine. Refused: the empty name, an absolute path, a `..` anywhere, a name
    /// that ends in a folder (`a/`), and control characters.
    static std::string nameProblem(std::string_view name);

    /// Writes `bytes` as the file `name` (checked as nameProblem does), making the sub-folders it
    /// names. The file appears whole or not at all; what stood at the name (a file, a link) is
    /// replaced, never written through. Returns what failed, naming the file; empty on success.
    std::string write(std::string_view name, std::string_view bytes) const;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace haulroad::present
