#include "program/startwarmup.h"

#include "kit/warmup.h"
#include "windows/navigator.h"

namespace kelvarn {

StartWarmUp::StartWarmUp(Navigator& navigator)
    : m_navigator(navigator)
{
    Wilkommen* welcome = navigator.wilkommen();
    if (!welcome || !welcome->isVisible())
        return;
    // A valid Ok comes only after the count is typed: the board is built at the first key or
    // click, not at rest, so that a welcome window left waiting holds no board in memory; and
    // not before the faces are loaded, which come first.
    kit::afterFirstInput(welcome, [this] {
        m_countTyped = true;
        if (m_facesLoaded)
            m_navigator.buildBoardAhead();
    });
    kit::afterCompleteFrame(welcome, [this] {
        kit::loadFontsStepwise(this, [this] {
            kit::returnStartMemory();
            m_facesLoaded = true;
            if (m_countTyped)
                m_navigator.buildBoardAhead();
        });
    });
}

} // namespace kelvarn
