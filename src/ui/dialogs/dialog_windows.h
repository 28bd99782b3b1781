/*
 * Sets out how dialog windows with their own layout are registered. Each group's register function
 * passes a name and a factory to the add callback, and registerAllDialogWindows calls every group
 * in a fixed order. windowOf turns a window class's constructor into a factory, so each
 * registration fits on one line.
 */
#pragma once

#include "ui/dialogs/tag_dialog.h"

#include <functional>

namespace velvane {

using RegisterWindow = std::function<void(const QString& name, TagDialog::WindowFactory factory)>;

// The factory of a window class that takes (MainWindow&, model).
template <typename Window>
TagDialog::WindowFactory windowOf()
{
    // The lambda captures nothing, so one factory serves every window of that class. Each call
    // moves ownership of the model into the new window and returns a raw pointer to the caller.
    return [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new Window(main, std::move(model));
    };
}

// Each group of dialogs registers the windows that need their own layout.
void registerTextDialogWindows(const RegisterWindow& add);
void registerTableDialogWindows(const RegisterWindow& add);
void registerImageDialogWindows(const RegisterWindow& add);
void registerBodyDialogWindows(const RegisterWindow& add);
void registerHeadDialogWindows(const RegisterWindow& add);
void registerFormDialogWindows(const RegisterWindow& add);
void registerFrameDialogWindows(const RegisterWindow& add);
void registerCustomButtonsDialogWindows(const RegisterWindow& add);
void registerWizardDialogWindows(const RegisterWindow& add);
void registerSettingsDialogWindows(const RegisterWindow& add);
void registerToolDialogWindows(const RegisterWindow& add); // frmCSSEditor, frmImageMap, frmDHTML

inline void registerAllDialogWindows(const RegisterWindow& add)
{
    registerTextDialogWindows(add);
    registerTableDialogWindows(add);
    registerImageDialogWindows(add);
    registerBodyDialogWindows(add);
    registerHeadDialogWindows(add);
    registerFormDialogWindows(add);
    registerFrameDialogWindows(add);
    registerCustomButtonsDialogWindows(add);
    registerWizardDialogWindows(add);
    registerSettingsDialogWindows(add);
    registerToolDialogWindows(add);
}

} // namespace velvane
