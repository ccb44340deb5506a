// The hourglass for the life of the object, also when a step fails.
#pragma once

#include <QApplication>

class TOpptatt {
public:
    TOpptatt() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TOpptatt() { QApplication::restoreOverrideCursor(); }
    TOpptatt(const TOpptatt&) = delete;
    TOpptatt& operator=(const TOpptatt&) = delete;
};
