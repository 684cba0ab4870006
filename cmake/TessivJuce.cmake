# JUCE from Debian, compiled once into one static library that the application and the
# tests share. Debian's JUCE carries no bundled codecs: link the system's instead.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

# juce_audio_processors brings juce_gui_extra with it (a dependency of the module, whose own
# source includes juce_gui_extra's header), but nothing of ours uses juce_gui_extra's classes:
# only its headers are kept, and its source (24 s of processor time, and a large object in every
# program with a window) is not built.
# Without the module's flag juce_gui_basics leaves out its one tie to it, the hand-over of X11
# events and keyboard focus to embedded foreign windows (XEmbedComponent), which passes nothing
# on while no such window exists. A class of juce_gui_extra's used anyway fails to link.
get_target_property(juce_gui_extra_definitions juce_gui_extra INTERFACE_COMPILE_DEFINITIONS)
list(REMOVE_ITEM juce_gui_extra_definitions JUCE_MODULE_AVAILABLE_juce_gui_extra=1)
set_target_properties(juce_gui_extra PROPERTIES
    INTERFACE_SOURCES ""
    INTERFACE_COMPILE_DEFINITIONS "${juce_gui_extra_definitions}")

# Of juce_audio_processors we use the audio processor and its parameters (the effects and the
# exporter's gain stage), none of its plug-in hosting: cmake/juce/juce_audio_processors_used.cpp
# compiles that part in place of the module's sources: about half the processor time (16 s
# instead of 32 on a loaded machine), and no juce_gui_extra headers. Check that file's list
# when JUCE's version changes.
set_target_properties(juce_audio_processors PROPERTIES INTERFACE_SOURCES "")

# juce_gui_basics is compiled from cmake/juce/juce_gui_basics_accessible.cpp: the module's own
# source, then the accessibility back end it lacks on Linux, which hands the handlers' notices,
# keys and announcements to the bridge the application installs (src/platform/AccessibilityBridge.h,
# the one header of ours it includes).
set(TESSIV_JUCE_GUI_BASICS_SOURCE "${CMAKE_CURRENT_LIST_DIR}/juce/juce_gui_basics_accessible.cpp")
set_target_properties(juce_gui_basics PROPERTIES INTERFACE_SOURCES "")

add_library(tessiv_juce STATIC
    "${CMAKE_CURRENT_LIST_DIR}/juce/juce_audio_processors_used.cpp"
    "${TESSIV_JUCE_GUI_BASICS_SOURCE}")
set_source_files_properties("${TESSIV_JUCE_GUI_BASICS_SOURCE}" TARGET_DIRECTORY tessiv_juce
    PROPERTIES INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(tessiv_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_cryptography
        juce::juce_osc
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        PkgConfig::JUCE_SYSTEM_CODECS)

target_compile_definitions(tessiv_juce
    PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_USE_CURL=1
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_DARK_SPLASH_SCREEN=1
        JUCE_ALSA=1
        JUCE_JACK=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Consumers see the modules' headers and definitions exactly as the library was built.
target_include_directories(tessiv_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:tessiv_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tessiv_juce INTERFACE
    $<TARGET_PROPERTY:tessiv_juce,COMPILE_DEFINITIONS>)
set_target_properties(tessiv_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
# JUCE's own sources are not ours to fix: keep its warnings out of the build log. A
# RelWithDebInfo build carries no debug information of JUCE's: a backtrace or a sanitizer report
# still names JUCE's functions (from the symbol table), but not their files and lines, nor JUCE's
# functions inlined into each other. Its line tables cost 2-3% of JUCE's compile time and a tenth
# of the processor time of every link; -DTESSIV_JUCE_LINE_TABLES=ON, or a Debug build, keeps them.
option(TESSIV_JUCE_LINE_TABLES "Line tables for JUCE in RelWithDebInfo builds" OFF)
if(TESSIV_JUCE_LINE_TABLES)
    set(TESSIV_JUCE_DEBUG_INFO $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
else()
    set(TESSIV_JUCE_DEBUG_INFO $<$<CONFIG:Debug>:-g1> $<$<CONFIG:RelWithDebInfo>:-g0>)
endif()
target_compile_options(tessiv_juce PRIVATE -w ${TESSIV_JUCE_DEBUG_INFO})

# juce_gui_basics (components, widgets, look-and-feel, the X11 window peer) is JUCE's costliest
# step, three quarters of it in the optimiser. Pixels are drawn by juce_graphics, which keeps the
# build type's optimisation; this module only walks components, lays out and dispatches events,
# so -O1 is enough for it and a third cheaper to compile. -DTESSIV_JUCE_GUI_BASICS_O1=OFF keeps
# the build type's level.
option(TESSIV_JUCE_GUI_BASICS_O1 "Compile juce_gui_basics at -O1 in optimised builds" ON)
if(TESSIV_JUCE_GUI_BASICS_O1)
    set_source_files_properties("${TESSIV_JUCE_GUI_BASICS_SOURCE}" TARGET_DIRECTORY tessiv_juce
        PROPERTIES COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1>)
endif()

# JUCE's OpenGL classes, for the video console's live preview alone, in a library of their own:
# no other module of Debian's JUCE 7.0.5 changes with them on Linux, so the rest of the program
# keeps its definitions (and its precompiled headers) and includes <juce_opengl/juce_opengl.h>
# only where it draws with OpenGL. Compiled with JUCE's definitions and flags.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
get_target_property(tessiv_juce_opengl_source juce_opengl INTERFACE_SOURCES)
add_library(tessiv_juce_opengl STATIC ${tessiv_juce_opengl_source})
target_link_libraries(tessiv_juce_opengl PUBLIC tessiv_juce OpenGL::GL)
target_compile_options(tessiv_juce_opengl PRIVATE -w ${TESSIV_JUCE_DEBUG_INFO})
target_compile_definitions(tessiv_juce_opengl PRIVATE JUCE_MODULE_AVAILABLE_juce_opengl=1)
set_target_properties(tessiv_juce_opengl PROPERTIES POSITION_INDEPENDENT_CODE ON)
