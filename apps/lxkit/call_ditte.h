// lxkit call --class NAME: the members of a class other than LxCtrl, called with the same JSON
// contract (arguments in, by-reference arguments written back, the result out).
#pragma once

#include "cli.h"
#include "platform/core/variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace lxkit {

class ClassCalls
{
public:
    virtual ~ClassCalls();
    // Takes an option of the class given before the member (with its value from args); false
    // when the option is not one of the class's.
    virtual bool takeOption(const QString &option, Args &args) = 0;
    // Called once the options are read, before the first call.
    virtual void start() = 0;
    [[nodiscard]] virtual bool hasMember(const QString &member) const = 0;
    // Calls a member. args are written back for the by-reference arguments; missing marks the
    // omitted optional ones. UsageError for arguments of the wrong form.
    virtual lx::Variant call(const QString &member, std::vector<lx::Variant> &args, std::vector<bool> &missing) = 0;
};

// Declares the options of the classes (each valid after its --class) for --help and the check.
void declareClassOptions(Args &args);
// The class named, or nullptr when lxkit does not know it.
std::unique_ptr<ClassCalls> makeClassCalls(const QString &name);

} // namespace lxkit
