#include "app/WorkFolderCheck.h"

#include "base/AppPaths.h"
#include "base/Prompts.h"

bool checkWorkFolder(const WorkFolderLease &lease, Prompts &prompts)
{
    if (lease.isValid())
        return true;
    prompts.error(kNoWorkFolderText, lease.error());
    return false;
}
