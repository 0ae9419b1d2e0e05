/*
 * Ignores every notification, so a delegate overrides only what it needs.
 */
#include "Quarnel/GUI/ScreenExDelegate.h"

namespace Quarnel {

void CScreenExDelegate::ScreenHook(CScreenEx*) {}

void CScreenExDelegate::ScreenDidFinish(CScreenEx*) {}

void CScreenExDelegate::ScreenDidDestroy(CScreenEx*) {}

} // namespace Quarnel
