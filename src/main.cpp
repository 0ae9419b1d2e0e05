#include "src/DemoApp.h"

int main()
{
    CDemoApp app;
    return app.Run();
}
