#pragma once
#include <functional>

class CoverScene;
class FaceManager;
class FaceSlots;
class frm3DPanel;

// Choosing a cover model: the face slots and the face list get the model's faces (kept
// pictures, new captions, surplus faces emptied and removed without renumbering), the scene the model's geometry,
// and the 3D view panel its controls and the model's defaults; the template index is
// read again. Also applied again by the face history's steps.
class ModelSelection {
public:
    ModelSelection(FaceManager &faces, FaceSlots &faceSlots, CoverScene &scene, frm3DPanel &panel);

    // model: 0..8; other numbers are ignored.
    void select(int model);
    // The thumbnail boxes and recommended sizes of the current model's faces.
    void applyFaceSizes();
    // LoadTemplateIndex, run between the face list update and the geometry build.
    void setTemplateIndexLoader(std::function<void()> loader) { m_loadTemplateIndex = std::move(loader); }

private:
    FaceManager &m_faces;
    FaceSlots &m_slots;
    CoverScene &m_scene;
    frm3DPanel &m_panel;
    std::function<void()> m_loadTemplateIndex;
};
