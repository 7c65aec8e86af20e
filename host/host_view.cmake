# What the frontends' code may include: the host's own files, the text room, the emulated
# PC's door and the few program headers a frontend needs. Shared by the native frontends
# and the web page's project.
set(HOST_SEES
    host text
    pc/machine.h pc/host.h pc/profile.h pc/fonts.h support
    platform/program.h platform/program_end.h platform/far_ptr.h platform/direct_memory.h platform/loader.h
    app/viewer_colours.h app/viewer_lines.h app/program.h)
