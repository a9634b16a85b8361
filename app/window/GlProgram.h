#pragma once
// A linked GL shader program (vertex + fragment). Needs a current GL context.

#include <string>

namespace window {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with the driver's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;

private:
    unsigned id_ = 0;
};

}  // namespace window
