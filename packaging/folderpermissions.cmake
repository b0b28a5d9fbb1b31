# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Run by cpack on the staged files, before it packs them. The folders were
# made under the builder's umask: under 077 the package would install them
# closed to every other user, and differ from anyone else's build of it.
# The files have their modes from the install rules already.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
