// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launcher/launcher_screen.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

#include "core/store.h"
#include "features/items.h"
#include "features/themes.h"
#include "platform/applications.h"
#include "platform/desktop_entries.h"
#include "ui/launcher/launcher_list.h"
#include "ui/style/backgrounds.h"
#include "ui/style/colors.h"
#include "ui/style/text_field.h"
#include "ui/style/text_label.h"
#include "ui/style/typography.h"

namespace orvane {
namespace {

// Builds the launcher's search field and application list and keeps them in step with the store
// and the application folders. Folder and running-application changes go through
// rebuildIfChanged(), which gives the search new candidates and hands the model both the sorted
// list and the part that matches the query. Typing takes the shorter way through refilter(), which
// replaces only the rows shown. Pins and colours arrive separately, through follow(). Opening and
// pinning work on an application's path and change no rows here.
constexpr int padding = 20;
constexpr int spacing = 12;

// Applications without a desktop file, or with an empty path for it, are left out, so their coming
// and going alone causes no rebuild. The store's order is kept, so the same applications in
// another order compare as a change.
std::vector<std::string> runningPaths(const std::vector<platform::RunningApp>& running) {
    std::vector<std::string> paths;
    for (const auto& app : running) {
        if (app.desktopFilePath && !app.desktopFilePath->empty())
            paths.push_back(*app.desktopFilePath);
    }
    return paths;
}

}  // namespace

LauncherScreen::LauncherScreen(OrvaneStore& store, LauncherServices services, QWidget* parent)
    : QWidget(parent), store_(store), services_(services) {
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    background_ = new PanelBackground(store_, this);
    fill->addWidget(background_);

    auto* column = new QVBoxLayout(background_);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->addWidget(new TextLabel(QStringLiteral("Search apps"),
                                    style::font(style::TextStyle::title, QFont::Bold),
                                    Tone::primary, background_));

    field_ = new TextField(QString::fromLatin1(placeholder), background_);
    field_->setAccessibleName(QString::fromLatin1(placeholder));
    column->addWidget(field_);

    // The model comes first because the list is built on a reference to it.
    model_ = new LauncherModel(services_.icons, this);
    list_ = new LauncherList(*model_, background_);
    list_->setAccessibleName(QStringLiteral("Applications"));
    column->addWidget(list_, 1);

    connect(field_, &QLineEdit::textChanged, this, [this] { refilter(); });
    connect(list_, &LauncherList::nameClicked, this, [this](int row) {
        // The path is held in a string of its own, so it stays valid even if the model's rows are
        // replaced while open() runs.
        const std::string path = model_->path(row);
        open(path);
    });
    connect(list_, &LauncherList::pinClicked, this, [this](int row) {
        const std::string path = model_->path(row);
        togglePin(path);
    });
    // With this focus reason a QLineEdit selects its whole text, so the next keystroke starts a
    // new query.
    connect(list_, &LauncherList::leftAtTop, this,
            [this] { field_->setFocus(Qt::BacktabFocusReason); });
    connect(list_, &LauncherList::typed, this, [this](const QString& text) {
        field_->setFocus(Qt::OtherFocusReason);
        // Moves the cursor to the end and drops any selection, which insert() would otherwise
        // replace: "fi" in the field and "r" typed in the list give "fir".
        field_->end(false);
        field_->insert(text);
    });
    field_->installEventFilter(this);
    // Focus given to the screen as a whole lands in the search field.
    setFocusProxy(field_);

    // The current state is applied by hand once, pins and palette before the first rows; the
    // subscriptions below carry later changes. Their members are declared last, so they are
    // destroyed before the members their callbacks use.
    follow(store_.state().get());
    lookAgain();
    state_ = store_.state().subscribe([this](const OrvaneState& state) { follow(state); });
    running_ = store_.running().subscribe(
        [this](const std::vector<platform::RunningApp>&) { rebuildIfChanged(); });
    // A hidden launcher skips the folder check, and showEvent() makes up for it. Changes to the
    // running applications are followed even while hidden.
    now_ = store_.now().subscribe([this](const Instant&) {
        if (isVisible())
            lookAgain();
    });
}

LauncherScreen::~LauncherScreen() = default;

QString LauncherScreen::query() const {
    return field_->text();
}

void LauncherScreen::setQuery(const QString& query) {
    field_->setText(query);
}

std::vector<std::string> LauncherScreen::shownPaths() const {
    std::vector<std::string> paths;
    const int rows = model_->rowCount();
    paths.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        paths.push_back(model_->path(row));
    return paths;
}

void LauncherScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lookAgain();
}

void LauncherScreen::keyPressEvent(QKeyEvent* event) {
    // Only Escape without modifiers closes, and it closes the top-level window, not just this
    // widget. Other keys take QWidget's usual way.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        window()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LauncherScreen::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, since only a KeyPress is sure to be a QKeyEvent. With no
    // rows, Down stays with the field; otherwise returning true keeps the field from also handling
    // it.
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && model_->rowCount() > 0) {
        list_->setFocus(Qt::TabFocusReason);
        list_->focusRow(0, LauncherList::Part::name);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LauncherScreen::lookAgain() {
    // Must precede the comparison, which reads the generation number this call may change.
    services_.entries.refresh();
    rebuildIfChanged();
}

void LauncherScreen::rebuildIfChanged() {
    std::vector<std::string> running = runningPaths(store_.running().get());
    const std::uint64_t generation = services_.entries.generation();
    // builtGeneration_ is empty until the first build, and an empty optional equals no number, so
    // the first call always builds.
    if (builtGeneration_ == generation && running == builtRunning_)
        return;
    // Has to be tested before builtGeneration_ is overwritten below. When only the running
    // applications changed, the icons are kept.
    if (builtGeneration_ != generation)
        model_->forgetIcons();
    builtGeneration_ = generation;
    builtRunning_ = std::move(running);
    search_.setCandidates(launcher::candidates(services_.entries, store_.running().get(),
                                               services_.opening, services_.urls));
    // The reset would take the list back to its top.
    const int scrolled = list_->verticalScrollBar()->value();
    // The query is applied again, so a rebuild in the middle of a search keeps the list narrowed.
    model_->setApplications(search_.sorted(), search_.filter(field_->text().toStdString()));
    // Lays the rows out now, so that the scroll bar's range fits them; setValue() clamps to the
    // range it finds.
    list_->doItemsLayout();
    list_->verticalScrollBar()->setValue(scrolled);
    // The restored offset may leave the focused row out of view, since rows can have moved.
    // EnsureVisible scrolls no further than needed.
    if (list_->focusedRow() >= 0)
        list_->scrollTo(list_->currentIndex(), QAbstractItemView::EnsureVisible);
}

void LauncherScreen::refilter() {
    model_->setShown(search_.filter(field_->text().toStdString()));
}

void LauncherScreen::open(const std::string& path) {
    items::openOrActivate(services_.opening, services_.urls, services_.applications,
                          store_.running().get(), path);
}

void LauncherScreen::togglePin(const std::string& path) {
    // The pins are read from the store at the moment of the click, not from what the rows show.
    // The model isn't touched here: it gets its pins in follow().
    const auto pinned = items::pins(store_.state().get(), services_.opening);
    if (std::find(pinned.begin(), pinned.end(), path) == pinned.end())
        items::pin(store_, services_.opening, path);
    else
        items::unpin(store_, services_.opening, path);
}

void LauncherScreen::follow(const OrvaneState& state) {
    const auto pinned = items::pins(state, services_.opening);
    model_->setPinned(std::unordered_set<std::string>(pinned.begin(), pinned.end()));

    const ThemeRGB panel = themes::panelTheme(state);
    const ThemeRGB accent = themes::accentTheme(state);
    // Runs at every state change, while setPalette() reaches the child widgets too, so equal
    // colours stop here. Both optionals start empty, so the first call always sets the palette.
    if (panel_ == panel && accent_ == accent)
        return;
    panel_ = panel;
    accent_ = accent;
    setPalette(style::schemePalette(themes::light(panel), accent, style::qColor(panel)));
}

}  // namespace orvane
