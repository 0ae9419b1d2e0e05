#include "Platform/TerminationSignal.h"
#include "src/Base/GameApp/GameApp.h"

int main()
{
    // Before SDL starts, which would otherwise take both signals and hold them back while a
    // message box stays.
    Platform::TerminationSignal::Install();
    int result = 0;
    {
        GameApp app;
        if (app.Init())
            app.Run();
        else
            result = 1; // a failed start is no success
    }
    return result;
}
