// The sub-commands of thunderquill. Each takes its own arguments (argv[0] is the command's
// name) and returns the process exit code: 0 done, 2 usage or input error.
#pragma once

namespace tqhost {
// The Modeler module's bolt command and object loader (bolt_command.cpp, load_command.cpp);
// 3 from bolt: the command showed one of its messages.
int RunBoltCommand(int argc, char** argv);
int RunLoadCommand(int argc, char** argv);
// The Layout module driven over a scene's frames (render_command.cpp); 1 from render: the
// module could not be run or an object file was missing, damaged or not copied.
int RunRenderCommand(int argc, char** argv);
// One object file drawn as an SVG picture (preview_command.cpp).
int RunPreviewCommand(int argc, char** argv);
// The Layout module's interface driven by a dialog script, the scene saved after
// (edit_command.cpp).
int RunEditCommand(int argc, char** argv);
// The Layout module's interface on the platform's own dialogs, for a person; Windows only
// (dialogs_command.cpp).
int RunDialogsCommand(int argc, char** argv);
// The bolt designer's server, until a signal stops it; Linux only (design_command.cpp).
int RunDesignCommand(int argc, char** argv);
}  // namespace tqhost
