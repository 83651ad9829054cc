#pragma once

#include "platform/FileDialogs.h"

#include <memory>

namespace juce
{
class FileChooser;
}

namespace pellingworth::platform
{
/** The platform's file dialogs through `juce::FileChooser`. Deleting this object abandons an open dialog. */
class SystemFileDialogs final : public FileDialogs
{
public:
    SystemFileDialogs();
    ~SystemFileDialogs() override;

    void choose (const Request& request, Completion completion) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::FileChooser> retired;
    bool insideCompletion = false;
};
} // namespace pellingworth::platform
