#pragma once
// Sets an environment variable for the life of the object (unsets it for
// nullptr) and puts back what was there before.

#include <cstdlib>
#include <string>

class cScopedEnv {
public:
    cScopedEnv(const char* variable, const char* value)
        : name(variable)
    {
        const char* old = std::getenv(variable);
        had = old != nullptr;
        if (had)
            previous = old;
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~cScopedEnv()
    {
        if (had)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    cScopedEnv(const cScopedEnv&) = delete;
    cScopedEnv& operator=(const cScopedEnv&) = delete;

private:
    const char* name;
    bool had = false;
    std::string previous;
};
