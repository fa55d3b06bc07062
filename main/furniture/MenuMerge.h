#pragma once
// Merging the active MDI child's main menu into the frame's menu bar by group index.
//
// Every top-level menu item carries a group index (the QAction property "GroupIndex", 0 when
// unset). A child window offers its main menu by keeping a hidden QMenuBar named "MainMenu1"
// among its direct children; CreateChildMainMenu makes one:
//
//   QMenuBar* MainMenu1 = CreateChildMainMenu(this);
//   QMenu* N1 = MainMenu1->addMenu("編輯(&E)");
//   SetGroupIndex(N1->menuAction(), 1);
//
// While that child is the active one, the frame's bar shows the child's items among its own:
// a child item goes where its group index puts it, and replaces the frame's items of the same
// group. The items stay the child's: choosing them runs the child's commands.

#include <QList>
#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

// One item of a merged bar: taken from the frame's list or the child's, at that index.
struct MergedItem {
    enum Source { Main, Child };
    Source source;
    int index;
    friend bool operator==(const MergedItem&, const MergedItem&) = default;
};

// The bar for a frame's and a child's top-level items, given as their group indexes. Group
// indexes never decrease along either list. Repeatedly: take the smaller of the two next group
// indexes g (an exhausted list counts as 255; a tie goes to the child), append the chosen list's
// next items of group at most g, then skip the items of group at most g in both lists.
std::vector<MergedItem> MergeByGroupIndex(const std::vector<int>& mainGroups,
                                          const std::vector<int>& childGroups);

void SetGroupIndex(QAction* topLevelItem, int groupIndex);
int GroupIndex(const QAction* topLevelItem);

// A hidden menu bar for a child window to hold its main menu; the frame shows its items.
QMenuBar* CreateChildMainMenu(QWidget* childWindow);
// The main menu a child window offers, or nullptr.
QMenuBar* MainMenuOf(const QWidget* childWindow);

// Keeps a frame's menu bar merged with the active child's menu: rebuilt whenever a child becomes
// active, and when the active child is closed, hidden or destroyed. The frame's own items are
// the bar's items at construction.
class MenuBarMerger : public QObject {
    Q_OBJECT
  public:
    MenuBarMerger(QMenuBar* bar, QMdiArea* workspace);

    void Rebuild();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QMdiSubWindow* child);
    QList<QAction*> ActiveChildItems() const;

    QMenuBar* bar_;
    QMdiArea* workspace_;
    QList<QPointer<QAction>> ownItems_;
};
