// The include graph of the sources under src/, folder by folder, checked against the table of
// allowed edges in docs/engine.md ("Include edges"). Pure functions over file texts, so that the
// checker's own cases run on a small tree made in the test.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace haulroad::test::layering {

/// One source file: its path relative to src/ ("core/GameController.cpp") and its text.
struct SourceFile {
    std::string path;
    std::string text;
};

/// One include that names a file under src/: where it is and the file it resolves to.
struct Include {
    std::string file;
    int line = 0;
    std::string target;  // relative to src/
};

/// An edge that some files only may take (`leaving`: it is on its way out and must still be used).
struct FileEdge {
    std::string from, to;
    std::set<std::string> files;  // relative to src/
    bool leaving = false;
    int docLine = 0;
};

/// The tables of docs/engine.md: every folder with its row, the folders each may include, and the
/// edges limited to some files.
struct LayerTable {
    std::map<std::string, std::set<std::string>> mayInclude;
    std::vector<FileEdge> fileEdges;
};

/// Reads the tables under the heading "## Include edges". A malformed row, a folder named twice
/// or a folder named in a cell without a row of its own goes to `errors`, naming the line.
LayerTable parseLayerTable(std::string_view markdown, std::vector<std::string>& errors);

/// The includes of `file` that resolve to one of `paths` (every file under src/): a quoted name
/// first beside the file, then from src/; an angled one from src/ only. Others (the standard
/// library, packages) are not edges.
std::vector<Include> includesOf(const SourceFile& file, const std::set<std::string>& paths);

/// The folder row a path belongs to: the longest folder of the table that contains it; empty when
/// none does.
std::string folderOf(const LayerTable& table, std::string_view path);

/// Everything wrong with `files` under `table`, one message per fault, each saying how to mend
/// it: an include of an edge the table does not allow, a file in a folder without a row, a file
/// named in the table that is not there, a leaving edge no include uses any more, a cycle in the
/// table.
std::vector<std::string> check(const LayerTable& table, const std::vector<SourceFile>& files);

/// Every C++ source and header under `srcRoot`, with paths relative to it.
std::vector<SourceFile> readSources(const std::filesystem::path& srcRoot);

}  // namespace haulroad::test::layering
