      SUBROUTINE OPEN(N)
      INTEGER N
      IF (N .GT. 0) THEN
         DO I = 1, N
            N = N - 1
      END
