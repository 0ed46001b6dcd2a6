#pragma once

#include "Platform/UI/Animation.h"

#include <QRectF>

#include <functional>

class QObject;
class QWidget;

// What the menus, sheets and drop-down panels share: their slide and fade animations, the
// tags their rows are found by, and the width of the phone screen they are laid out for.
namespace MenuSupport {

// Runs step(t), t from 0 to 1, after stopping whatever this context was animating, so a hide
// that starts during a show takes over from where the show got to.
void animate(QObject *context, double seconds, platform::Animation::Curve curve, std::function<void(double)> step,
             std::function<void(bool)> completion = {});
void stopAnimations(QObject *context);

// A view's tag, and the first descendant (or the view itself) that carries a tag.
void setTag(QWidget *view, int tag);
int tag(const QWidget *view);
QWidget *viewWithTag(QWidget *view, int tag);

// The key window's width, or the phone's when there is none.
double screenWidth();

} // namespace MenuSupport
