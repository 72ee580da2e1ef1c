// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "core/observable.h"
#include "core/records.h"
#include "ui/settings/settings_services.h"

class QLabel;
class QScrollArea;

namespace orvane {

class RestoreButton;

class AppearanceCard;
class EmojiLabel;
class GroupsView;
class OrvaneStore;
class PanelBackground;
class PetsView;
class SymbolLabel;
class ThemeTabs;

// The settings window's content: the header with the wallet, the tabs "Groups", "Pet Shop" and
// "Appearance", the store's error in orange when there is one, and the selected tab's content in
// a scrolling area. The colours follow the panel and accent themes live: a light panel colour
// gives the whole screen the light scheme.
//
// The selected tab is the screen's only state. Each time a tab is shown its content is built
// anew, so an unsaved group or a half-typed pet name is gone once the tab is left.
class SettingsScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr const char* groupsTab = "Groups";
    static constexpr const char* petShopTab = "Pet Shop";
    static constexpr const char* appearanceTab = "Appearance";
    static constexpr const char* tagline = "Make your desktop yours.";

    SettingsScreen(OrvaneStore& store, SettingsServices services,
                   const QString& tab = QString::fromLatin1(groupsTab), QWidget* parent = nullptr);
    ~SettingsScreen() override;

    const QString& tab() const { return tab_; }
    void setTab(const QString& tab);

    ThemeTabs* tabs() const { return tabs_; }
    EmojiLabel* coin() const { return coin_; }
    QLabel* wallet() const { return wallet_; }
    QLabel* errorLine() const { return error_; }
    RestoreButton* restoreButton() const { return restore_; }
    QScrollArea* scroller() const { return scroll_; }
    // The content of the tab shown; nothing for the other two.
    GroupsView* groupsView() const { return groups_; }
    PetsView* petsView() const { return pets_; }
    AppearanceCard* appearanceCard() const { return appearance_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void showTab();
    void follow(const OrvaneState& state);
    void showError(const std::string& error);

    OrvaneStore& store_;
    SettingsServices services_;
    QString tab_;
    PanelBackground* background_;
    SymbolLabel* compass_;
    EmojiLabel* coin_;
    QLabel* wallet_;
    ThemeTabs* tabs_;
    QLabel* error_;
    RestoreButton* restore_;
    QScrollArea* scroll_;
    GroupsView* groups_ = nullptr;
    PetsView* pets_ = nullptr;
    AppearanceCard* appearance_ = nullptr;
    ThemeRGB panel_;
    ThemeRGB accent_;
    bool coloured_ = false;
    Subscription state_;
    Subscription errorText_;
};

}  // namespace orvane
