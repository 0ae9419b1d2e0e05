#pragma once
// Create-on-first-use single instance of T. The first Instance() call makes the object
// and registers its destruction with the C runtime's exit list, so singletons go in the
// reverse order of their creation after main returns. The first call must come from one
// thread (the main thread); creation is not guarded.

#include <cstdlib>

namespace Quarnel {

template <typename T> class CSingleton : public T
{
public:
    static T* Instance()
    {
        if (!s_instance) {
            s_instance = new CSingleton(); // owned by the exit-time function below
            std::atexit(&CSingleton::DestroyInstance);
        }
        return s_instance;
    }

    static bool Exists() { return s_instance != nullptr; }

private:
    CSingleton() = default;

    static void DestroyInstance()
    {
        if (!s_instance)
            return;
        CSingleton* instance = s_instance;
        s_instance = nullptr;
        delete instance;
    }

    static CSingleton* s_instance;
};

template <typename T> CSingleton<T>* CSingleton<T>::s_instance = nullptr;

} // namespace Quarnel
