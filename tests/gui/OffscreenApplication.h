// One QApplication for the whole test program, on the offscreen platform so
// that no display is needed. It lives from before the first test to after
// the last, inside the test run, so that it is torn down before Qt's own
// statics.
#pragma once

class QApplication;

namespace qv::test {

QApplication& OffscreenApplication();

} // namespace qv::test
