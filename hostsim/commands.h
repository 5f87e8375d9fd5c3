// The sub-commands of thunderquill. Each takes its own arguments (argv[0] is the command's
// name) and returns the process exit code: 0 done, 2 usage or input error.
#pragma once
