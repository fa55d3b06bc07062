/*
 * Builds one menu bar out of two lists of top-level actions: a pure merge on group numbers decides
 * which list fills each place, and the merger applies the result to the real bar. A child's
 * activation, show, hide and destruction each lead to a full rebuild from the frame's remembered
 * items and the child's current ones, so no merged order is carried over. The bar only borrows the
 * actions.
 */
#include "furniture/MenuMerge.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVariant>
#include <algorithm>

namespace {

constexpr char kGroupIndexProperty[] = "GroupIndex";
constexpr char kMainMenuName[] = "MainMenu1";
// Compares above real group indexes, which have to stay below it, so the list that still has items
// is chosen.
constexpr int kExhausted = 255;

// The next group index of a list, or 255 when the list has no items left.
int NextGroup(const std::vector<int>& groups, size_t position) {
    return position < groups.size() ? groups[position] : kExhausted;
}

void SkipUpTo(const std::vector<int>& groups, size_t& position, int group) {
    while (position < groups.size() && groups[position] <= group) {
        ++position;
    }
}

}  // namespace

// With main groups 0, 1, 2 and child groups 1, 1, the first pass takes main item 0; the second
// ties at 1, so both child items go in and main item 1 is skipped; the third takes main item 2.
std::vector<MergedItem> MergeByGroupIndex(const std::vector<int>& mainGroups,
                                          const std::vector<int>& childGroups) {
    std::vector<MergedItem> merged;
    size_t main = 0;
    size_t child = 0;
    while (main < mainGroups.size() || child < childGroups.size()) {
        const int childGroup = NextGroup(childGroups, child);
        const int mainGroup = NextGroup(mainGroups, main);
        const int group = std::min(childGroup, mainGroup);
        const bool fromChild = childGroup <= mainGroup;
        const std::vector<int>& chosen = fromChild ? childGroups : mainGroups;
        size_t& position = fromChild ? child : main;
        for (; position < chosen.size() && chosen[position] <= group; ++position) {
            merged.push_back(
                {fromChild ? MergedItem::Child : MergedItem::Main, static_cast<int>(position)});
        }
        // The chosen list has already moved on through the position reference; in the other list
        // this drops the items being replaced.
        SkipUpTo(mainGroups, main, group);
        SkipUpTo(childGroups, child, group);
    }
    return merged;
}

void SetGroupIndex(QAction* topLevelItem, int groupIndex) {
    topLevelItem->setProperty(kGroupIndexProperty, groupIndex);
}

int GroupIndex(const QAction* topLevelItem) {
    return topLevelItem->property(kGroupIndexProperty).toInt();
}

QMenuBar* CreateChildMainMenu(QWidget* childWindow) {
    auto* bar = new QMenuBar(childWindow);
    bar->setObjectName(QString::fromLatin1(kMainMenuName));
    bar->setNativeMenuBar(false);
    bar->hide();
    return bar;
}

QMenuBar* MainMenuOf(const QWidget* childWindow) {
    if (childWindow == nullptr) {
        return nullptr;
    }
    return childWindow->findChild<QMenuBar*>(QString::fromLatin1(kMainMenuName),
                                             Qt::FindDirectChildrenOnly);
}

MenuBarMerger::MenuBarMerger(QMenuBar* bar, QMdiArea* workspace)
    : QObject(bar), bar_(bar), workspace_(workspace) {
    // Taken before the first merge, while the bar holds no child items yet.
    for (QAction* item : bar->actions()) {
        ownItems_.append(item);
    }
    connect(workspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        if (child != nullptr) {
            Watch(child);
        }
        Rebuild();
    });
}

QList<QAction*> MenuBarMerger::ActiveChildItems() const {
    QMdiSubWindow* active = workspace_->activeSubWindow();
    // A child being hidden can still be the active one, so its visibility counts too.
    if (active == nullptr || !active->isVisible()) {
        return {};
    }
    QMenuBar* childMenu = MainMenuOf(active->widget());
    return childMenu != nullptr ? childMenu->actions() : QList<QAction*>{};
}

void MenuBarMerger::Rebuild() {
    QList<QAction*> own;
    for (const QPointer<QAction>& item : ownItems_) {
        if (item) {
            own.append(item);
        }
    }
    const QList<QAction*> childItems = ActiveChildItems();
    std::vector<int> ownGroups;
    std::vector<int> childGroups;
    for (QAction* item : own) {
        ownGroups.push_back(GroupIndex(item));
    }
    for (QAction* item : childItems) {
        childGroups.push_back(GroupIndex(item));
    }
    // Everything comes out first because addAction appends, which makes the merge order the bar's
    // order. Removing an action does not delete it.
    for (QAction* shown : bar_->actions()) {
        bar_->removeAction(shown);
    }
    for (const MergedItem& item : MergeByGroupIndex(ownGroups, childGroups)) {
        bar_->addAction(item.source == MergedItem::Main ? own.at(item.index)
                                                        : childItems.at(item.index));
    }
}

void MenuBarMerger::Watch(QMdiSubWindow* child) {
    // Activation repeats, and without this mark each one would add another connection to
    // destroyed.
    if (child->property("mergeWatched").toBool()) {
        return;
    }
    child->setProperty("mergeWatched", true);
    child->installEventFilter(this);
    // Queued, so the rebuild runs from the event loop and not in the middle of the child's
    // destruction.
    connect(child, &QObject::destroyed, this, &MenuBarMerger::Rebuild, Qt::QueuedConnection);
}

// A hidden child (closed, or hidden by its own close handler) takes its items out of the bar at
// once; showing it again brings them back.
bool MenuBarMerger::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Hide || event->type() == QEvent::Show) {
        Rebuild();
    }
    return false;
}
