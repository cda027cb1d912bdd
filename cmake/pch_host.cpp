// Nothing of its own: the library that makes a family's precompiled header (cmake/qt_pch.cmake).
