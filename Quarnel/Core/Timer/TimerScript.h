#pragma once
// Script class "Timer": no constructor; "Clear". Scripts reach timers through the objects
// that return them.

bool RegisterTimerScriptApi();
