#include "src/Base/GameApp/GameApp.h"

int main()
{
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
