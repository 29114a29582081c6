/*
 * Turns the markdown tables of allowed edges into a LayerTable, pulls the include lines out of
 * source texts and reports where the two disagree. parseLayerTable has to run first, since
 * folderOf and check place a path by the folder rows it collected; readSources supplies the files,
 * and check calls includesOf and folderOf on them. Problems travel as message strings in vectors,
 * and an empty vector means that nothing was found. Only readSources touches the disk; the other
 * functions work on text.
 */
#include "layering/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace haulroad::test::layering {
namespace {

constexpr std::string_view kHeading = "## Include edges";

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> splitCells(std::string_view row) {
    std::vector<std::string> cells;
    // Drops the first bar and, if there is one, the last, so that neither makes an extra empty
    // cell. For a row that is a lone bar the length 1 - 2 wraps to a huge value, which substr cuts
    // to what is left: nothing, hence one empty cell.
    std::string_view inner = row.substr(1, row.size() - (row.back() == '|' ? 2 : 1));
    std::size_t at = 0;
    while (true) {
        const auto bar = inner.find('|', at);
        cells.push_back(trim(inner.substr(at, bar == std::string_view::npos ? inner.npos : bar - at)));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    return cells;
}

// The names in backticks of a cell, in order: `core`, `platform/engine` -> {core, platform/engine}.
std::vector<std::string> quotedNames(std::string_view cell) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (true) {
        const auto open = cell.find('`', at);
        if (open == std::string_view::npos) break;
        const auto close = cell.find('`', open + 1);
        if (close == std::string_view::npos) break;
        names.emplace_back(cell.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return names;
}

std::string docLine(int line) {
    return "docs/engine.md:" + std::to_string(line) + ": ";
}

bool inFolder(std::string_view path, std::string_view folder) {
    // The slash after the prefix keeps siblings apart: "viewer/A.cpp" is not in "view", as its
    // character at index 4 is 'e'.
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

std::string normal(const std::filesystem::path& p) {
    return p.lexically_normal().generic_string();
}

}  // namespace

LayerTable parseLayerTable(std::string_view markdown, std::vector<std::string>& errors) {
    LayerTable table;
    std::istringstream in{std::string(markdown)};
    std::string text;
    int lineNo = 0;
    bool inSection = false;
    enum class Kind { None, Folders, OnlyFrom, Leaving, Unknown } kind = Kind::None;
    std::map<std::string, int> rowLine;
    std::vector<std::pair<std::string, int>> named;  // folders named in cells, for the row check
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.starts_with("## ")) {
            inSection = text == kHeading;
            kind = Kind::None;
            continue;
        }
        if (!inSection) continue;
        if (!text.starts_with("|")) {
            // A blank line or prose ends a table, so the next row with a bar is read as a header.
            // Without this a second table's header would be taken for a row of the first.
            kind = Kind::None;
            continue;
        }
        std::vector<std::string> cells = splitCells(text);
        if (kind == Kind::None) {  // a header row says which table this is
            const auto header = [&](const char* a, const char* b) {
                return cells.size() == 3 && cells[0] == a && cells[1] == b;
            };
            kind = header("Folder", "May include") ? Kind::Folders
                   : header("Edge", "Only from")   ? Kind::OnlyFrom
                   : header("Edge", "Still in")    ? Kind::Leaving
                                                   : Kind::Unknown;
            if (kind == Kind::Unknown)
                errors.push_back(docLine(lineNo) + "a table of a kind the checker does not know");
            continue;
        }
        if (kind == Kind::Unknown) continue;
        if (cells[0].starts_with("---")) continue;
        if (cells.size() != 3) {
            errors.push_back(docLine(lineNo) + "a row of " + std::to_string(cells.size()) + " cells, not 3");
            continue;
        }
        if (kind == Kind::Folders) {
            const std::vector<std::string> from = quotedNames(cells[0]);
            if (from.size() != 1) {
                errors.push_back(docLine(lineNo) + "the first cell names one folder in backticks");
                continue;
            }
            if (rowLine.contains(from[0])) {
                errors.push_back(docLine(lineNo) + "`" + from[0] + "` has a row already (line " +
                                 std::to_string(rowLine[from[0]]) + ")");
                continue;
            }
            rowLine[from[0]] = lineNo;
            // The lookup creates the entry even when the second cell is empty, so a bottom folder
            // that may include nothing still counts as having a row.
            std::set<std::string>& to = table.mayInclude[from[0]];
            for (const std::string& name : quotedNames(cells[1])) {
                to.insert(name);
                named.emplace_back(name, lineNo);
            }
        } else {
            // | `from` -> `to` | `file`, ... (relative to src/) | why |
            const std::vector<std::string> ends = quotedNames(cells[0]);
            const std::vector<std::string> files = quotedNames(cells[1]);
            if (ends.size() != 2 || files.empty()) {
                errors.push_back(docLine(lineNo) +
                                 "an edge row reads | `from` -> `to` | `file`, ... | why |");
                continue;
            }
            table.fileEdges.push_back(
                {ends[0], ends[1], {files.begin(), files.end()}, kind == Kind::Leaving, lineNo});
            named.emplace_back(ends[0], lineNo);
            named.emplace_back(ends[1], lineNo);
        }
    }
    // Runs after the whole text is read, because a row may name a folder whose own row comes
    // further down.
    for (const auto& [name, line] : named) {
        if (!table.mayInclude.contains(name))
            errors.push_back(docLine(line) + "`" + name + "` is named but has no row of its own");
    }
    if (table.mayInclude.empty())
        errors.push_back("docs/engine.md: no folder rows under \"" + std::string(kHeading) + "\"");
    return table;
}

std::vector<Include> includesOf(const SourceFile& file, const std::set<std::string>& paths) {
    // Matches one line at a time without preprocessing: an include in an inactive #if branch
    // counts, one behind // does not. Group 1 is the opening delimiter, group 2 the name.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::istringstream in(file.text);
    std::string text;
    int lineNo = 0;
    const std::filesystem::path beside = std::filesystem::path(file.path).parent_path();
    while (std::getline(in, text)) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(text, m, kInclude)) continue;
        const std::string name = m[2].str();
        std::vector<std::string> candidates;
        // For "M.h" in mid/M.cpp the candidates are mid/M.h, then M.h; the first one in `paths`
        // wins, so an include line gives at most one edge.
        if (m[1].str() == "\"") candidates.push_back(normal(beside / name));
        candidates.push_back(normal(name));
        for (const std::string& c : candidates) {
            if (paths.contains(c)) {
                out.push_back({file.path, lineNo, c});
                break;
            }
        }
    }
    return out;
}

std::string folderOf(const LayerTable& table, std::string_view path) {
    std::string best;
    for (const auto& [folder, _] : table.mayInclude) {
        // Folders that match are all prefixes of the same path, so they differ in length and there
        // is no tie. With rows for `platform` and `platform/engine`, platform/engine/UiText.h goes
        // to the second.
        if (inFolder(path, folder) && folder.size() > best.size()) best = folder;
    }
    return best;
}

std::vector<std::string> check(const LayerTable& table, const std::vector<SourceFile>& files) {
    std::vector<std::string> faults;
    std::set<std::string> paths;
    // includesOf resolves against this set alone, so `files` has to be the whole tree: an include
    // of a file left out is silently no edge.
    for (const SourceFile& f : files) paths.insert(f.path);

    // Faults come out in a fixed order that the tests compare by position: file rows, includes,
    // folders without a row, leaving edges, cycles.
    for (const FileEdge& e : table.fileEdges) {
        for (const std::string& f : e.files) {
            if (!paths.contains(f))
                faults.push_back(docLine(e.docLine) + "src/" + f +
                                 " is named but is not there; mend the row");
            else if (folderOf(table, f) != e.from)
                faults.push_back(docLine(e.docLine) + "src/" + f + " is not in `" + e.from +
                                 "`; mend the row");
        }
    }

    std::set<const FileEdge*> used;
    std::set<std::string> unplaced;
    for (const SourceFile& f : files) {
        const std::string from = folderOf(table, f.path);
        if (from.empty()) {
            // A set gives one message per folder, however many files it has; a file directly under
            // src/ is recorded as the empty name.
            unplaced.insert(std::filesystem::path(f.path).parent_path().generic_string());
            continue;
        }
        for (const Include& inc : includesOf(f, paths)) {
            const std::string to = folderOf(table, inc.target);
            if (to.empty() || to == from) continue;  // an unplaced target is reported as a file of its own
            // at() finds the key because `from` came out of this same map. An edge allowed here
            // does not reach the file rows, so a leaving row for that edge counts as untaken.
            if (table.mayInclude.at(from).contains(to)) continue;
            const auto edge = std::find_if(
                table.fileEdges.begin(), table.fileEdges.end(),
                [&](const FileEdge& e) { return e.from == from && e.to == to && e.files.contains(f.path); });
            if (edge != table.fileEdges.end()) {
                used.insert(&*edge);
                continue;
            }
            faults.push_back("src/" + inc.file + ":" + std::to_string(inc.line) + ": includes " + inc.target +
                             ", an edge " + from + " -> " + to +
                             " that docs/engine.md (\"Include edges\") does not allow: reach it through a "
                             "layer below, or add the edge to the table with its reason");
        }
    }
    for (const std::string& dir : unplaced)
        faults.push_back("src/" + (dir.empty() ? "" : dir + "/") +
                         " has no row in docs/engine.md (\"Include edges\"): give it one");
    for (const FileEdge& e : table.fileEdges) {
        if (e.leaving && !used.contains(&e))
            faults.push_back(docLine(e.docLine) + "no include takes the leaving edge " + e.from + " -> " +
                             e.to + " any more: delete the row");
    }

    // The table itself points one way: a cycle would let two folders depend on each other.
    std::map<std::string, std::set<std::string>> graph = table.mayInclude;
    // File edges count as full folder edges here: `a` -> `b` for a single file closes a cycle with
    // a row that lets `b` include `a`.
    for (const FileEdge& e : table.fileEdges) graph[e.from].insert(e.to);
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    // Depth-first walk in which `path` holds the folders from the start down to the current one,
    // so meeting a folder with state 1 means an edge back into that path. graph[n] may add an
    // empty node for a name without a row; the loops over the graph go on correctly, since
    // insertion into a std::map keeps iterators and references valid.
    std::function<void(const std::string&)> visit = [&](const std::string& n) {
        state[n] = 1;
        path.push_back(n);
        for (const std::string& m : graph[n]) {
            if (m == n) continue;
            if (state[m] == 1) {
                std::string cycle;
                // The cycle starts where m stands in the path: with path {b, c} and m = b the text
                // is "b -> c -> " plus "b".
                for (auto it = std::find(path.begin(), path.end(), m); it != path.end(); ++it)
                    cycle += *it + " -> ";
                faults.push_back("docs/engine.md: the include table has a cycle " + cycle + m +
                                 ": one of these edges must go");
            } else if (state[m] == 0) {
                visit(m);
            }
        }
        path.pop_back();
        state[n] = 2;
    };
    for (const auto& [n, _] : graph) {
        if (state[n] == 0) visit(n);
    }
    return faults;
}

std::vector<SourceFile> readSources(const std::filesystem::path& srcRoot) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp", ".inc"};
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file() || !kExtensions.contains(entry.path().extension().string())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Forward slashes on each platform, to match the paths written in the table and those made
        // by normal().
        files.push_back({entry.path().lexically_relative(srcRoot).generic_string(), text.str()});
    }
    // Directory order is unspecified; sorting makes the messages come out in the same order on
    // each run.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

}  // namespace haulroad::test::layering
