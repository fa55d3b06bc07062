/*
 * Puts together a main window with a toolbar and a menu bar, entirely in code. The constructor
 * applies the common look, builds toolbar and menu, and sets position and size last. The toolbar
 * is not docked in the main window but lies in the central widget, above empty space. No action or
 * button is connected to anything here; object names tell them apart.
 */
#include "Unit1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "furniture/CommonLook.h"
#include "furniture/Form.h"
#include "furniture/Glyphs.h"
#include "furniture/ToolBar.h"

namespace {

constexpr int kLeft = 192;
constexpr int kTop = 107;
// The size with frame and title bar, not that of the window's inside.
constexpr QSize kOuterSize(696, 480);

// A command item standing on the menu bar itself, with no drop-down.
void AddBarItem(QMenuBar* bar, const char* name, const QString& caption) {
    Named(bar->addAction(caption), name);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    ApplyCommonLook(this);
    BuildToolBar();
    BuildMainMenu();
    // move() places the frame's corner, whereas resize() sets the size without the frame; that is
    // why only the size is converted.
    move(kLeft, kTop);
    resize(InsideClassicFrame(kOuterSize));
}

void TForm1::BuildToolBar() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    // No margins, so the toolbar reaches the window's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new TToolBar(client);
    layout->addWidget(ToolBar1);
    // Takes up the remaining height, so the toolbar stays at the top when the window grows.
    layout->addStretch();
    setCentralWidget(client);

    // ImageList1: glyphs 0 to 4 and the door are the record toolbar's pictures, 5 is the book.
    // They run nothing; assistive technology calls each by what its picture stands for, in the
    // window's own simplified characters.
    using glyphs::ImageList1Glyph;
    // Buttons and separators stand in the order of these calls, not of the numbers in their names:
    // ToolButton7 comes second, ToolButton8 last.
    ToolBar1->AddButton(QStringLiteral("ToolButton1"), ImageList1Glyph(0), QStringLiteral("新增"));
    ToolBar1->AddSeparator(QStringLiteral("ToolButton7"));
    ToolBar1->AddButton(QStringLiteral("ToolButton2"), ImageList1Glyph(1), QStringLiteral("修改"));
    ToolBar1->AddButton(QStringLiteral("ToolButton3"), ImageList1Glyph(2), QStringLiteral("删除"));
    ToolBar1->AddSeparator(QStringLiteral("ToolButton9"));
    ToolBar1->AddButton(QStringLiteral("ToolButton4"), ImageList1Glyph(3), QStringLiteral("取消"));
    ToolBar1->AddButton(QStringLiteral("ToolButton5"), ImageList1Glyph(4), QStringLiteral("保存"));
    ToolBar1->AddSeparator(QStringLiteral("ToolButton10"));
    ToolBar1->AddButton(QStringLiteral("ToolButton6"), glyphs::BookGlyph(), QStringLiteral("说明"));
    ToolBar1->AddButton(QStringLiteral("ToolButton8"), ImageList1Glyph(11), QStringLiteral("离开"));
}

void TForm1::BuildMainMenu() {
    QMenuBar* MainMenu1 = menuBar();
    Named(MainMenu1, "MainMenu1");
    // Keeps the bar inside the window on platforms that would otherwise show it in a menu bar of
    // their own.
    MainMenu1->setNativeMenuBar(false);

    using glyphs::MenuGlyph;
    using glyphs::MenuItemIcon;
    // This item and N4 have no drop-down; the other entries of the bar are menus.
    AddBarItem(MainMenu1, "N1", QStringLiteral("文件"));
    QMenu* N2 = TopLevelMenu(MainMenu1, "N2", QStringLiteral("编辑"), 0);
    MenuItem(N2, "N7", QStringLiteral("新增"), MenuItemIcon(MenuGlyph::Append));
    MenuSeparator(N2, "N9");
    MenuItem(N2, "N8", QStringLiteral("修改"), MenuItemIcon(MenuGlyph::Edit));
    MenuItem(N2, "N10", QStringLiteral("删除"));
    MenuItem(N2, "N11", QStringLiteral("取消"));
    MenuItem(N2, "N12", QStringLiteral("保存"));
    QMenu* N3 = TopLevelMenu(MainMenu1, "N3", QStringLiteral("基本"), 0);
    MenuItem(N3, "N13", QStringLiteral("客户资料"));
    MenuItem(N3, "N14", QStringLiteral("业务资料"));
    AddBarItem(MainMenu1, "N4", QStringLiteral("销售"));
    QMenu* N15 = TopLevelMenu(MainMenu1, "N15", QStringLiteral("资产"), 0);
    MenuItem(N15, "N16", QStringLiteral("固定资产维护"));
    QMenu* N5 = TopLevelMenu(MainMenu1, "N5", QStringLiteral("帮助"), 0);
    MenuItem(N5, "N6", QStringLiteral("关于...."));
}
