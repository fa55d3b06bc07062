#pragma once
// The small black pictures on the navigator bar's ten buttons, drawn at 16 x 16.

#include <QPixmap>

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
inline constexpr int kNavigateButtonCount = 10;

QPixmap NavigatorGlyph(TNavigateBtn button);
