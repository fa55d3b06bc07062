/*
 * Drags resize the upper control from the pointer position and height saved at the press, not step
 * by step; pressY_ at -1 means no drag.
 */
#include "quotation/Splitter.h"

#include <QMouseEvent>
#include <algorithm>

TSplitter::TSplitter(QWidget* parent, QWidget* resized, QWidget* client, int thickness)
    : QWidget(parent), resized_(resized), client_(client) {
    setFixedHeight(thickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::SplitVCursor);
}

void TSplitter::ResizeTo(int height) {
    if (!resized_ || !client_) {
        return;
    }
    // With heights 100 above and 80 below, highest is 100 + 50 = 150, which leaves the lower
    // control its 30.
    const int highest = resized_->height() + std::max(0, client_->height() - kMinSize);
    resized_->setFixedHeight(std::clamp(height, kMinSize, std::max(kMinSize, highest)));
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && resized_) {
        // Screen coordinates, because the bar itself moves as the height changes.
        pressY_ = event->globalPosition().toPoint().y();
        heightAtPress_ = resized_->height();
    }
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (pressY_ >= 0) {
        ResizeTo(heightAtPress_ + event->globalPosition().toPoint().y() - pressY_);
    }
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressY_ = -1;
    }
}
