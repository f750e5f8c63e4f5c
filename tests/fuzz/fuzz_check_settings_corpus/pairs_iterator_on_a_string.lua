stage{"`", pairs{"g", e = e}"cllloadfileot½ enoubyteemory?", "I"}
