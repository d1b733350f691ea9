// The chooser made from a record, looked at through GTK before it is shown: the filters it
// offers and what they let through, the first one shown, its title, one file at a time. (The
// first folder is taken only once the chooser is shown; the tests on the display check it.)
#include "gsgetfile/chooser_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// GTK and the libraries under it keep what they set up (types, fonts, themes) for the life of
// the process by design; under the leak checker those are not this code's leaks.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by its exact name, so it needs C linkage. Each line is
  // one pattern, matched against the names in a leak's stack.
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\nleak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\n"
         "leak:libharfbuzz.so\nleak:libatk\nleak:libatspi.so\nleak:libdbus-1.so\n";
}

namespace tapcel::gsgetfile {
namespace {

// Gives each test a usable record and an initialised GTK on the bare virtual display. A test fills
// in the record's fields, calls Make and inspects the chooser without running it.
class ChooserSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("TAPCEL_DISPLAY_BARE");
    if (display == nullptr || display[0] == '\0') {
      GTEST_SKIP() << "TAPCEL_DISPLAY_BARE is not set (scripts/test starts the virtual displays)";
    }
    // DISPLAY has to be in place before gtk_init_check, which opens the display named there.
    setenv("DISPLAY", display, 1);
    gdk_set_allowed_backends("x11");
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    record_.lStructSize = OPENFILENAME_SIZE_DEVICE;
    record_.lpstrFile = file_;
    record_.nMaxFile = 100;
  }

  // Reads record_ as it stands at the call, so a test sets its fields first. The reference is kept
  // in made_ and dropped in TearDown, which runs even when an ASSERT ends the test early.
  GtkFileChooserNative* Make() {
    GtkFileChooserNative* native = NewChooser(record_, TitleOf(record_));
    made_.push_back(native);
    return native;
  }

  void TearDown() override {
    for (GtkFileChooserNative* native : made_) {
      g_object_unref(native);
    }
  }

  OPENFILENAMEW record_{};
  char16_t file_[100] = {};
  std::vector<GtkFileChooserNative*> made_;
};

std::string NameOf(GtkFileFilter* filter) {
  return filter == nullptr ? "(none)" : gtk_file_filter_get_name(filter);
}

bool Passes(GtkFileFilter* filter, const char* fileName) {
  GtkFileFilterInfo info{};
  // The flags say which fields below are filled in; GTK passes over a rule that needs a field not
  // flagged here.
  info.contains =
      static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
  // No such file is created. The string is a local of its own because info borrows its pointer
  // until the filter has run.
  std::string path = std::string("/tmp/") + fileName;
  info.filename = path.c_str();
  info.display_name = fileName;
  return gtk_file_filter_filter(filter, &info);
}

TEST_F(ChooserSetup, FiltersAreOfferedAndTheChosenOneShownFirst) {
  // The written zero at the end closes the last pattern list, and the literal's own zero after it
  // is the empty string that ends the whole list.
  static const char16_t filter[] = u"Programs (*.exe)\0*.exe;*.lnk\0すべてのﾌｧｲﾙ (*.*)\0*.*\0";
  struct Case {
    DWORD index;
    std::string shown;
  };
  // The index counts from 1: 2 picks the second filter, while 0 and 7, which is past the two
  // pairs, fall back to the first.
  const Case cases[] = {
      {0, "Programs (*.exe)"}, {2, "すべてのﾌｧｲﾙ (*.*)"}, {7, "Programs (*.exe)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    record_.lpstrFilter = filter;
    record_.nFilterIndex = c.index;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(Make());
    GSList* offered = gtk_file_chooser_list_filters(chooser);
    std::vector<std::string> names;
    for (GSList* item = offered; item != nullptr; item = item->next) {
      names.push_back(NameOf(GTK_FILE_FILTER(item->data)));
    }
    // Frees the list cells alone; the filters in them belong to the chooser.
    g_slist_free(offered);
    EXPECT_EQ(names, (std::vector<std::string>{"Programs (*.exe)", "すべてのﾌｧｲﾙ (*.*)"}));
    EXPECT_EQ(NameOf(gtk_file_chooser_get_filter(chooser)), c.shown);
  }
}

TEST_F(ChooserSetup, FiltersLetThroughWhatTheDevicePatternsMatch) {
  static const char16_t filter[] = u"Programs\0*.exe;*.lnk\0All\0*.*\0Bracket\0[1].txt\0";
  record_.lpstrFilter = filter;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(Make());
  GSList* offered = gtk_file_chooser_list_filters(chooser);
  // Stops the test on a wrong count, since g_slist_nth_data gives null for a position past the end
  // and the filters are used below.
  ASSERT_EQ(g_slist_length(offered), 3u);
  GtkFileFilter* programs = GTK_FILE_FILTER(g_slist_nth_data(offered, 0));
  GtkFileFilter* all = GTK_FILE_FILTER(g_slist_nth_data(offered, 1));
  GtkFileFilter* bracket = GTK_FILE_FILTER(g_slist_nth_data(offered, 2));
  g_slist_free(offered);
  struct Case {
    const char* name;
    bool program;
    bool any;
    bool bracketed;
  };
  // "app.exe.txt" shows that a pattern must match the whole name, and "noextension" that "*.*"
  // needs no dot. "1.txt" must fail the bracket filter: taken as a glob, "[1].txt" would be a set
  // holding 1 and would match it, while the device means the brackets literally.
  const Case cases[] = {
      {"app.exe", true, true, false},      {"APP.EXE", true, true, false},
      {"link.Lnk", true, true, false},     {"app.exe.txt", false, true, false},
      {"noextension", false, true, false}, {"[1].txt", false, true, true},
      {"1.txt", false, true, false},       {"設定.EXE", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Passes(programs, c.name), c.program);
    EXPECT_EQ(Passes(all, c.name), c.any);
    EXPECT_EQ(Passes(bracket, c.name), c.bracketed);
  }
}

TEST_F(ChooserSetup, TitleAndOneFileAtATime) {
  // A high surrogate followed by the end of the text is not valid UTF-16, so this title cannot be
  // converted and gets the same default as a null one.
  const char16_t lone[] = {u'a', 0xD800, 0};
  struct Case {
    const char16_t* title;
    std::string shown;
  };
  const Case cases[] = {
      {u"プログラムを選択する...", "プログラムを選択する..."}, {nullptr, "開く"}, {lone, "開く"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    record_.lpstrTitle = c.title;
    record_.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    GtkFileChooserNative* native = Make();
    EXPECT_EQ(std::string(gtk_native_dialog_get_title(GTK_NATIVE_DIALOG(native))), c.shown);
    EXPECT_TRUE(gtk_native_dialog_get_modal(GTK_NATIVE_DIALOG(native)));
    // The record asks for multiple selection through OFN_ALLOWMULTISELECT, yet the chooser must
    // stay at one file, since StoreChosenPath writes a single path.
    EXPECT_FALSE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(native)));
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(native)), GTK_FILE_CHOOSER_ACTION_OPEN);
  }
}

}  // namespace
}  // namespace tapcel::gsgetfile
