// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/observable.h"
#include "core/records.h"
#include "features/launcher_search.h"

namespace orvane {

class OrvaneStore;
class PanelBackground;
class LauncherModel;
class LauncherList;
class TextField;

namespace platform {
class Applications;
class DesktopEntries;
class Icons;
class Opening;
class UrlParser;
}  // namespace platform

// What the launcher reads and calls besides the store; all owned by the shell and outliving it.
struct LauncherServices {
    platform::DesktopEntries& entries;     // the application folders, cached
    platform::Opening& opening;            // launching entries, default pins, entry names
    const platform::UrlParser& urls;       // how items are told apart
    platform::Applications& applications;  // bringing a running application forward
    const platform::Icons& icons;
};

// The launcher window's content: the search field and the list of installed and running
// applications, narrowed by the search text as it is typed, each with its icon, its name (a click
// opens it, or brings it forward when it runs) and "Pin" or "Unpin".
//
// Tab, or Down in the field, goes into the list (see LauncherList); Escape closes the window.
// Return in the field does nothing: the list's order is not a choice made for the user.
//
// The list is rebuilt only when the application folders or the running applications change; a
// keystroke filters the sorted list and updates the rows. While the window is shown, the folders
// are looked at again (a few stat calls) with every tick of the store's clock.
class LauncherScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* placeholder = "Search installed and running applications";

    LauncherScreen(OrvaneStore& store, LauncherServices services, QWidget* parent = nullptr);
    ~LauncherScreen() override;

    QString query() const;
    void setQuery(const QString& query);

    // The paths listed, in order.
    std::vector<std::string> shownPaths() const;
    TextField* searchField() const { return field_; }
    LauncherList* list() const { return list_; }

    // Opens the application, or brings it forward when it runs; as a click on its name.
    void open(const std::string& path);
    // Pins or unpins it, as its button says.
    void togglePin(const std::string& path);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void lookAgain();
    void rebuildIfChanged();
    void refilter();
    void follow(const OrvaneState& state);

    OrvaneStore& store_;
    LauncherServices services_;
    launcher::LauncherSearch search_;
    PanelBackground* background_;
    TextField* field_;
    LauncherModel* model_;
    LauncherList* list_;

    // What the list was built from, to tell when it must be built again.
    std::optional<std::uint64_t> builtGeneration_;
    std::vector<std::string> builtRunning_;

    std::optional<ThemeRGB> panel_;
    std::optional<ThemeRGB> accent_;
    Subscription state_;
    Subscription running_;
    Subscription now_;
};

}  // namespace orvane
