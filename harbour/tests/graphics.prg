// SPDX-License-Identifier: MIT
// GRAPHICS on a real terminal (GTTRM): the title picture until a key.
PROCEDURE Main()
   GRAPHICS()
   RETURN
