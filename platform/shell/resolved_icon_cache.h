// Which image file each file's icon resolved to, kept on disk between runs. Resolving means
// reading the theme indexes, the installed applications and the documents' content types (GIO
// and its MIME database) at every start, while the answer only changes with the file itself or
// with what is installed. One small cache file (cache_file.h) holds every answer; an answer
// is valid while its file keeps its stamp and the desktop keeps the environment stamp it was
// made under. Answers of other environments stay (a program started now from a terminal and now
// from the desktop, each with its own PATH, keeps both sets).
#pragma once

#include <sys/stat.h>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapcel::shell {

struct ResolvedIcon {
  std::string fileStamp;  // EntryStampForIcon of the file when it was resolved
  std::string image;      // the image file; empty for the drawn generic icon
};

struct ResolvedIconKey {
  std::string path;
  int size = 0;
  std::uint64_t environment = 0;  // IconEnvironmentStamp when it was resolved
  auto operator<=>(const ResolvedIconKey&) const = default;
};

// Answers by path, icon size and environment; environment is this process's own, under which
// Find looks and Put keeps. The answers read from the file stay in its text, which is looked up
// where a program asks (a start asks for a few dozen of a file that may hold hundreds), and only
// a store parses it whole.
class ResolvedIconTable {
 public:
  explicit ResolvedIconTable(std::uint64_t environment = 0);

  std::uint64_t environment() const { return environment_; }
  // The image answered for path at size while the file still has fileStamp; empty for the drawn
  // generic icon, nullopt for no answer.
  std::optional<std::string> Find(const std::string& path, int size,
                                  const std::string& fileStamp) const;
  void Put(const std::string& path, int size, ResolvedIcon icon);
  std::size_t Count() const;

  // The table of text, for the given environment; empty when the text is not a whole table
  // (a damaged line, lines out of order: nothing from it is trusted).
  static ResolvedIconTable Parse(std::string text, std::uint64_t environment);
  // Every answer in key order. Past 256 answers (seven lists of the most a list holds) only
  // those this process asked for or found are kept, so that the files of lists long gone do not
  // slow every start. Entries whose path or image holds a tab or a line break are left out.
  std::string Serialise() const;

 private:
  struct Line {
    std::string_view path;
    int size = 0;
    std::uint64_t environment = 0;
    std::string_view stamp;
    std::string_view image;
  };
  const Line* FindLine(const ResolvedIconKey& key) const;
  std::map<ResolvedIconKey, ResolvedIcon> All() const;

  std::uint64_t environment_ = 0;
  std::shared_ptr<const std::string> text_;  // the file's text; lines_ point into it
  std::vector<Line> lines_;                  // in key order
  std::map<ResolvedIconKey, ResolvedIcon> added_;
  mutable std::set<ResolvedIconKey> used_;
};

// What an icon depends on in the file itself: a folder's icon on nothing but its being a folder
// (its time changes with every file put in it); any other file's on its time, size and whether
// it may be run.
std::string EntryStampForIcon(const struct stat& info);

// What a URL's icon depends on beyond the environment: the files that choose its scheme's
// default application (mimeapps.list and the like), by name and time. Looked at only for URLs,
// so that a change of default applications leaves the answers of files standing.
std::string UrlStampForIcon();

// A hash of everything else an icon depends on: the theme's name, $PATH, the XDG folders, the
// MIME database, the applications folders and the icon folders with the theme folders in them.
// A theme is stamped by its own folder's time, which changes when its index or GTK's icon cache
// is replaced (as packages and gtk-update-icon-cache do); an image copied by hand into a
// subfolder of a theme is seen once the theme folder changes, as GTK's own cache sees it.
std::uint64_t IconEnvironmentStamp();

// The cache folder's file-icons. Best effort: a cache that cannot be written only costs time.
ResolvedIconTable LoadResolvedIcons(std::uint64_t environment);
void StoreResolvedIcons(const ResolvedIconTable& table);

}  // namespace tapcel::shell
