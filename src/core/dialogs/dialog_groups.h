#pragma once

namespace velvane {

class DialogRegistry;

// Each group of dialogs registers its models here; one file per group.
void registerTextDialogs(DialogRegistry& r);      // frmFont, frmHyperlink, frmAnchor, frmHR, frmSpecialChar, frmTextFromFile
void registerTableDialogs(DialogRegistry& r);     // frmTable, frmFastTable, frmList
void registerImageDialogs(DialogRegistry& r);     // frmImage, frmImageHover
void registerBodyDialog(DialogRegistry& r);       // frmBody
void registerHeadDialogs(DialogRegistry& r);      // frmHead, frmMeta, frmBgSound, frmPrechod, frmScrollbar
void registerFormDialogs(DialogRegistry& r);      // frmForm, frmInput, frmButton, frmSelect, frmTextArea
void registerFrameDialogs(DialogRegistry& r);     // frmFrameSet, frmFrame, frmIframe, frmScript
void registerCustomButtonsDialog(DialogRegistry& r);
void registerWizardDialog(DialogRegistry& r);
void registerSettingsDialog(DialogRegistry& r);
void registerToolDialogs(DialogRegistry& r);        // frmCSSEditor, frmImageMap, frmDHTML
void registerEditorDialogs(DialogRegistry& r);      // frmGotoLine, frmRemoveLines

inline void registerAllDialogGroups(DialogRegistry& r)
{
    registerTextDialogs(r);
    registerTableDialogs(r);
    registerImageDialogs(r);
    registerBodyDialog(r);
    registerHeadDialogs(r);
    registerFormDialogs(r);
    registerFrameDialogs(r);
    registerCustomButtonsDialog(r);
    registerWizardDialog(r);
    registerSettingsDialog(r);
    registerToolDialogs(r);
    registerEditorDialogs(r);
}

} // namespace velvane
