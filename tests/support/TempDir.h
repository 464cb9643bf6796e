#pragma once
// A fresh temporary folder for a test, removed with everything in it at the end.
// Tests that read game paths ("./F/I/...") change into it with Enter().

#include <string>

class cTempDir {
public:
    cTempDir();
    ~cTempDir();
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Makes the folder the working folder until destruction.
    void Enter();

    // Writes a file (creating its folders) relative to the folder.
    void Write(const std::string& name, const std::string& contents) const;
    std::string Read(const std::string& name) const;

private:
    std::string path;
    std::string previous;
};
