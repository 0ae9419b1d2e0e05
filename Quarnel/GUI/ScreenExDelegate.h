#pragma once
// Told by a screen when it finishes and when it is deleted. Every operation is empty here.
// The screen does not own its delegate. No virtual destructor: nothing deletes a delegate
// through it. Main thread only.

namespace Quarnel {

class CScreenEx;

class CScreenExDelegate
{
public:
    // Never called.
    virtual void ScreenHook(CScreenEx* screen);
    virtual void ScreenDidFinish(CScreenEx* screen);
    // From the screen's destructor: the screen must not be used afterwards.
    virtual void ScreenDidDestroy(CScreenEx* screen);
};

} // namespace Quarnel
