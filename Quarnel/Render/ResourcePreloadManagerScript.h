#pragma once
// Script class "CResourcePreloadManager" (no base, no constructor; the instance is the
// global "GResourcePreloadManager"): "PreloadTextures", "ParseFolder", "SetMaxSizeJPG",
// "SetMaxSizePNG", "SetMaxSizeDDS", "SetThreadResourceLoadDelay", "SetFPSThrashold",
// "SetDistanceToPurge", "SetFPSBufferSize".

bool RegisterResourcePreloadManagerScriptClass();
