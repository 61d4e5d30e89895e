#pragma once

// The one place where the program changes the mouse cursor of the whole
// application.
namespace plat {

enum class CursorKind
{
    Arrow,        // the normal cursor
    Wait,         // the program is busy
    AppStarting,  // work goes on in the background; the program still answers
};

void SetCursorKind(CursorKind kind);
CursorKind GetCursorKind();

// Shows the wait cursor while it lives, then the cursor shown before.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again (after something restored the arrow).
    void Restore();

private:
    CursorKind m_previous;
};

} // namespace plat
